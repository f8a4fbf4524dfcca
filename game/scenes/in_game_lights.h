#pragma once

namespace engine {
class GameObject;
}

// The match's lights over the darkness: a large soft, flickering light over the court, a warm
// light carried by the ball with a soft glow around it, and a light at each paddle in its
// player's colour, which throws sparks of that colour when the ball hits it.
void BuildInGameLights(engine::GameObject* field, engine::GameObject* ball, engine::GameObject* paddle1,
                       engine::GameObject* paddle2);

// Makes an object with a 2D collider cast soft shadows into the lights; its own sprite (if it has
// one on the same object) is its mask, so it stays lit where its shadow starts. With dayShadow
// its sprite also casts a sun shadow one unit long when the lighting profile draws day shadows,
// and masks itself out of it.
void AddLightBlocker(engine::GameObject* go, bool dayShadow = false);
