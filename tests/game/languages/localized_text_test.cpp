/*
 * Checks that LocalizedText swaps a label's built text for the manager's translation on the first
 * frame and then leaves it alone. The system language is forced to Spanish, so translated labels
 * can be told apart from both the built text and English.
 */
#include <SDL.h>

#include "../game_fixture.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "game/languages/localization_manager.h"
#include "game/languages/localized_text.h"

namespace {

class LocalizedTextTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "es_ES");
  }
  void TearDown() override {
    SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
    GameTest::TearDown();
  }
  // Works for interface and scene text alike, since both kinds have a text member. The key may be
  // set after the component is added because it is not used until the first frame.
  template <class TextKind>
  static TextKind* Labelled(const std::string& key) {
    auto* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<TextKind>();
    text->text = "built";
    go->AddComponent<LocalizedText>()->key = key;
    return text;
  }
};

TEST_F(LocalizedTextTest, ReplacesInterfaceOrSceneTextOnceAtStart) {
  engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  auto* ui = Labelled<engine::Text>("menu_exit");
  auto* mesh = Labelled<engine::TextMesh>("game_p2_win");
  auto* unknown = Labelled<engine::Text>("no_such_key");
  // Has a key but no text component to write to; the frame must simply get past it.
  auto* bare = engine::GameObject::Create("Bare")->AddComponent<LocalizedText>();
  bare->key = "menu_exit";
  EXPECT_EQ(ui->text, "built");
  RunFrames(1);
  EXPECT_EQ(ui->text, "Salir");
  EXPECT_EQ(mesh->text, "¡Gana el jugador 2!");
  EXPECT_EQ(unknown->text, "Localized text not found");
  ui->text = "changed";
  RunFrames(1);
  EXPECT_EQ(ui->text, "changed");  // set once, not every frame
}

TEST_F(LocalizedTextTest, WithoutAManagerTheTextStaysAsBuilt) {
  engine::LogCapture log;
  auto* ui = Labelled<engine::Text>("menu_exit");
  RunFrames(1);
  EXPECT_EQ(ui->text, "built");
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

}  // namespace
