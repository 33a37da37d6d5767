#pragma once
// Three small languages enabled as the localization instance for one test,
// and a runtime to put localized texts in; nothing is left enabled after.
#include <gtest/gtest.h>

#include <memory>

#include "framework/Localization.h"
#include "support/Harness.h"

class LocalizationFixture : public ::testing::Test {
 protected:
  std::unique_ptr<testing_support::Harness> h;

  // Language 0 "One" (scale 1), 1 "Two" (scale 1.25 for "hello", no "only_one"),
  // 2 "Three" (scale 1).
  static std::shared_ptr<Mirel::Localization> ThreeLanguages() {
    auto l = std::make_shared<Mirel::Localization>();
    l->languages = {
        {"One", "on", {{"hello", "Hello {{name}}!", 1}, {"only_one", "first only", 1}, {"plain", "été", 1}}},
        {"Two", "tw", {{"hello", "Hallo {{name}}!", 1.25f}, {"plain", "Zwei", 1}}},
        {"Three", "th", {{"hello", "Hej {{name}}!", 1}, {"plain", "tre", 1}, {"hello", "Hej då {{name}}!", 1}}},
    };
    return l;
  }
  void SetUp() override {
    Mirel::Localization::Disable(Mirel::Localization::Instance());
    h = std::make_unique<testing_support::Harness>();
  }
  void TearDown() override {
    Mirel::Localization::Disable(Mirel::Localization::Instance());
    h.reset();
  }
};
