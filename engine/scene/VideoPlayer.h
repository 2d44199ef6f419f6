// A video on the stage. Headless, nothing is decoded: the player keeps what it was told
// to show and reports its events; playback completes after its set length of frame time,
// or when `finish()` is called (a host or test standing in for the end of the film).
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class VideoPlayer : public Node {
  public:
    enum class EventType { PLAYING, PAUSED, STOPPED, COMPLETED };
    using Callback = std::function<void(Ref* sender, EventType event)>;

    static VideoPlayer* create();
    bool init() override;

    // A file over the search paths or an absolute path.
    void setFileName(const std::string& file) { file_ = file; }
    const std::string& getFileName() const { return file_; }
    void setKeepAspectRatioEnabled(bool enabled) { keepAspectRatio_ = enabled; }
    bool isKeepAspectRatioEnabled() const { return keepAspectRatio_; }
    void setFullScreenEnabled(bool enabled) { fullScreen_ = enabled; }
    bool isFullScreenEnabled() const { return fullScreen_; }
    // Seconds of playback before it completes by itself; 0 (the default): only finish() ends it.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    float getPlayedTime() const { return played_; }

    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    // Starts from the beginning; false and a log line, with nothing reported, when the
    // file cannot be found.
    bool play();
    void pause();
    void resume();
    void stop();
    // The film has reached its end: COMPLETED is reported.
    void finish();
    bool isPlaying() const { return playing_; }

    void update(float dt) override;
    std::string getDescription() const override;

  protected:
    VideoPlayer() = default;

  private:
    void report(EventType event);

    std::string file_;
    bool keepAspectRatio_ = false;
    bool fullScreen_ = false;
    float duration_ = 0;
    float played_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    Callback callback_;
};

}  // namespace eng
