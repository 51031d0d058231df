/*
 * Computes a timer's output from the clock rather than from scan counts. Each execution finds the
 * start input's edges against the previous execution, then sets or cuts a deadline according to
 * the mode. It reports the time units left and derives Q from the deadline and the input. Draw
 * adds the mode letters over the inherited frame.
 */
#include "timer.h"

#include "block_drawing.h"

#include "numeric.h"

namespace vexa {

std::string_view TimerModeLetters(int mode) {
    switch (mode) {
    case TpTimer::SP:
        return "SP";
    case TpTimer::SE:
        return "SE";
    case TpTimer::SD:
        return "SD";
    case TpTimer::SF:
        return "SF";
    default:
        return {};
    }
}

TpTimer::TpTimer(const BlockEnvironment& environment) : TFunction("pTIMER", environment) {}

void TpTimer::Execute() {
    // A disabled timer holds Q low and leaves previousInput_ unchanged, so the next enabled
    // execution compares against the last enabled one.
    if (!Enabled()) {
        Value(kQ) = PinValue::Boolean(false);
        return;
    }
    const double now = environment().clock->NowDays();
    const bool input = Value(kStart).IsTrue();

    const bool rising = input && !previousInput_;
    const bool falling = !input && previousInput_;
    const bool onRise = Mode == SP || Mode == SE || Mode == SD;
    if ((onRise && rising) || (Mode == SF && falling)) {
        // A time of 50 sets the deadline 50 × 1.157e-6 days ahead, about 5 s.
        deadline_ = now + Value(kTime).ToReal() * kTimeUnitDays;
    }
    // A deadline that has passed is pulled up to now, so kRemaining never goes below 0 and SD sees
    // it as reached.
    if (now > deadline_) {
        deadline_ = now;
    }
    // SP and SD cut the timing when the input drops. SF holds the deadline at now while the input
    // is high, so its timing starts only on the fall.
    if (((Mode == SP || Mode == SD) && !input) || (Mode == SF && input)) {
        deadline_ = now;
    }

    Value(kRemaining) =
        PinValue::Integer(RoundToInt64((deadline_ - now) / kTimeUnitDays), IntWidth::S64);

    bool q = false;
    switch (Mode) {
    case SP:
    case SE:
        q = now < deadline_;
        break;
    case SD:
        q = input && deadline_ <= now;
        break;
    case SF:
        q = now < deadline_ || input;
        break;
    default:
        break;
    }
    Value(kQ) = PinValue::Boolean(q);
    previousInput_ = input;
}

void TpTimer::Reset() {
    TFunction::Reset();
    previousInput_ = false;
}

void TpTimer::Draw(Painter& painter, const PixelRect& rect, int zoom) {
    TFunction::Draw(painter, rect, zoom);
    const Font frameFont = painter.CurrentFont();
    // The letters use the bold block font; the frame's font is put back afterwards.
    painter.SetFont(BlockFont(zoom, true));
    painter.Text({rect.left + PercentOf(rect.Width(), 44), rect.top - Zoomed(17, zoom)},
                 TimerModeLetters(Mode));
    painter.SetFont(frameFont);
}

} // namespace vexa
