/*
 * Keeps a video's playback state in two flags, playing_ and paused_, and reports each change of
 * them to a single listener. Calls that don't fit the current state return without a report,
 * except play(), which starts again from 0 at any moment. The frame step scheduled in init() adds
 * up the played time and ends the video through finish().
 */
#include "engine/scene/VideoPlayer.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Initialized.h"
#include "engine/services/FileUtils.h"

namespace eng {

VideoPlayer* VideoPlayer::create() {
    auto* player = new VideoPlayer();
    return initialized(player, player->init());
}

bool VideoPlayer::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    scheduleUpdate();
    return true;
}

bool VideoPlayer::play() {
    if (file_.empty() || !FileUtils::getInstance()->isFileExist(file_)) {
        log("VideoPlayer: video %s not found", file_.c_str());
        return false;
    }
    playing_ = true;
    paused_ = false;
    played_ = 0;
    report(EventType::PLAYING);
    return true;
}

void VideoPlayer::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    report(EventType::PAUSED);
}

void VideoPlayer::resume() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    report(EventType::PLAYING);
}

void VideoPlayer::stop() {
    if (!playing_) return;
    playing_ = paused_ = false;
    report(EventType::STOPPED);
}

void VideoPlayer::finish() {
    if (!playing_) return;
    // Cleared before the report, so a listener that calls play() on COMPLETED isn't undone when it
    // returns.
    playing_ = paused_ = false;
    report(EventType::COMPLETED);
}

void VideoPlayer::update(float dt) {
    if (!playing_ || paused_) return;
    played_ += dt;
    if (duration_ > 0 && played_ >= duration_) finish();
}

void VideoPlayer::report(EventType event) {
    if (!callback_) return;
    RefPtr<VideoPlayer> keep(this);  // the listener may remove the player
    // A copy is called, because the listener may install another one and so destroy the function
    // that is running.
    Callback callback = callback_;
    callback(this, event);
}

std::string VideoPlayer::getDescription() const {
    return "<VideoPlayer | tag = " + std::to_string(getTag()) + ", file = " + file_ + ">";
}

}  // namespace eng
