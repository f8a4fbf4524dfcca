#pragma once

// Builds the match scene: camera, walls, goals, paddles, ball, score markers, backgrounds,
// end canvases, sounds and the "InGameManager" object.
void BuildInGameScene();
