#pragma once

namespace engine {
class GameObject;
}

// The match's lights over the darkness: a large soft light over the court, a warm light carried
// by the ball and a light at each paddle in its player's colour.
void BuildInGameLights(engine::GameObject* field, engine::GameObject* ball, engine::GameObject* paddle1,
                       engine::GameObject* paddle2);
