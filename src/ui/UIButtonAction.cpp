/*
 * Chains four scalings to absolute sizes, so k must be the button's resting scale and not a factor
 * on its current one.
 */
#include "ui/UIButtonAction.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"

eng::ActionInterval* UIButtonAction::createBtnClick(float k) {
    return eng::Sequence::create(eng::ScaleTo::create(0.1f, 0.6f * k), eng::ScaleTo::create(0.1f, 0.9f * k),
                                 eng::ScaleTo::create(0.1f, 0.7f * k),
                                 eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, k)));
}
