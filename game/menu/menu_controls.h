#pragma once

namespace engine {
class GameObject;
}

// Clears the interface selection, then selects `control`, so its highlight shows even when
// it was selected already. Nothing happens without an event system.
void ReselectControl(engine::GameObject* control);

// Keeps a game-pad hint layer shown exactly while the input mode is GAMEPAD. When the layer
// comes on and `selectOnShow` is given, that control is reselected.
void UpdateGamepadLayer(engine::GameObject* layer, engine::GameObject* selectOnShow);
