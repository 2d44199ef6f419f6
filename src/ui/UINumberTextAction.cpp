/*
 * Animates a label's number from one value to another by rewriting its text. The start value goes
 * in first, then a repeated delay and callback adds a fixed step and stops itself at the target.
 * The text is the running state, so anything else that rewrites it shifts the count.
 */
#include "ui/UINumberTextAction.h"

#include <cstdlib>
#include <string>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"

// From 0 to 100 the step is 3: the count reaches 99, then 102, which the caller cuts to 100.
int UINumberTextAction::stepFor(int from, int to) {
    // Widened first, since the difference of two ints can overflow an int.
    const long long d = std::llabs(static_cast<long long>(to) - from);
    const int s = d < 30 ? 1 : static_cast<int>(d / 30);
    return to < from ? -s : s;
}

void UINumberTextAction::animationToNumber(eng::Node* node, int from, int to) {
    if (!node) return;
    node->stopAllActions();
    auto* label = dynamic_cast<eng::ui::TextWidget*>(node);
    if (!label) return;
    label->setString(std::to_string(from));
    const int step = stepFor(from, to);
    // The action holds the label weakly: it runs on the label and ends with it.
    auto tick = [label, step, to]() {
        const long long current = std::strtoll(label->getString().c_str(), nullptr, 10);
        long long value = current + step;
        bool done = (step > 0 && value >= to) || (step < 0 && value <= to);
        if (done) value = to;
        label->setString(std::to_string(value));
        if (done) label->stopAllActions();
    };
    label->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(0.01f), eng::CallFunc::create(tick))));
}
