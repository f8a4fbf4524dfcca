// The profiles the game ships read without a warning; the sun profile draws day shadows.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "lighting/settings/lighting2d_settings_profile.h"

namespace {

TEST(ShippedProfiles, EveryShippedProfileReadsCleanAndTheSunProfileDrawsDayShadows) {
  engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
  engine::LogCapture log;
  for (const char* name : {"Profiles/Lighting Default", "Profiles/Lighting Sun"}) {
    // Names the profile in a failure's output.
    SCOPED_TRACE(name);
    EXPECT_NE(Lighting2DSettingsProfile::Load(name), nullptr);
  }
  // The streamed message is evaluated just when the check fails, so front() is not reached on an
  // empty log. The check covers the loop's two loads, not the one below.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().message;
  const auto sun = Lighting2DSettingsProfile::Load("Profiles/Lighting Sun");
  // Fatal, since the lines below dereference sun.
  ASSERT_NE(sun, nullptr);
  EXPECT_TRUE(sun->dayLightingSettings.drawDayShadows);
  EXPECT_TRUE(sun->commonSettings.drawSunPenumbra);
  EXPECT_LT(sun->dayLightingSettings.shadowDarkness, 1);
}

}  // namespace
