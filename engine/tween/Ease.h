#pragma once

namespace engine {

// Easing curves of tweens: each maps the linear fraction of a tween's time
// (0 to 1) to the fraction of its change. OutQuad is the default of every new
// tween (Tween::kDefaultEase).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InBack,   // pulls back before it goes (the overshoot sets how far)
  OutBack,  // goes past the end and settles back (the overshoot sets how far)
  InSine,
  OutSine,
  InOutSine,
};

// The default overshoot of the back eases (about a 10 percent swing past).
constexpr float kDefaultOvershoot = 1.70158f;

// The eased fraction of `t` in [0, 1]; 0 maps to 0 and 1 to 1 for every ease.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
