#pragma once

// The objects that outlive scene loads, built alike by every scene that brings them along.

// The sound player ("AudioManager") with the button click as sound 0.
void BuildAudioManager();
// The background-music object ("BackgroundMusic", tag "Music") with its looping track.
void BuildBackgroundMusic();
