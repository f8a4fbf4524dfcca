#pragma once

// How a light-blocking object's mask is drawn: normally, or black (hidden).
enum class LightingMaskMode { Visible = 0, Invisible = 1 };
