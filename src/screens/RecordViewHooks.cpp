/*
 * Packs the level-up and loading views into callbacks and registers them in one call; a level-up
 * view that cannot be created is skipped.
 */
#include "screens/RecordViewHooks.h"

#include "data/RecordHooks.h"
#include "screens/LevelUpView.h"
#include "screens/LoadingView.h"

void installRecordViewHooks() {
    RecordViewHooks hooks;
    hooks.showLevelUpView = [](int newLevel) {
        if (LevelUpView* view = LevelUpView::create(newLevel)) view->show();
    };
    hooks.showLoadingView = [] { LoadingView::show(nullptr); };
    hooks.dismissLoadingView = [] { LoadingView::dismiss(); };
    setRecordViewHooks(hooks);
}
