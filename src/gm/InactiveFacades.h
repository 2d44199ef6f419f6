// Facades over outside services that this game runs without: questions answer false or
// empty text, requests are dropped and their completions never run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace GM {

// Screen recorder of the last battle; also holds the app-run clock the game clock uses.
class SRE {
  public:
    static std::int64_t getAppRunDuration();
    static double resetAppRunTime();

    static bool getIsRecording() { return false; }
    static bool hasVideoFile() { return false; }
    static void startRecord(const std::string&) {}
    static void stopRecord(std::function<void(bool)>) {}
    static void cancelRecording() {}
    static void pauseRecord() {}
    static void resumeRecord() {}
    static void removeCacheVideo() {}
    static void respondCallback(bool) {}
};

// Social accounts and sharing; gotoAppRate is the one call that reaches the platform.
class Share {
  public:
    static void gotoAppRate();

    static bool isLogin() { return false; }
    static void login(std::function<void()>) {}
    static void logout() {}
    static void cancelLogin();
    static void getProfile(std::function<void(const std::string&, const std::string&)>) {}
    static std::string getSocialId() { return {}; }
    static std::string getSocialName() { return {}; }
    static std::string getSocialAvatarurl() { return {}; }
    static void sharedToFacebook(const std::string&) {}
    static void sharedToTwitter(const std::string&) {}
    static void sharedToYoutube(const std::string&) {}
    static void sharedToInstagram(const std::string&) {}
    static void shareImageToWX(const std::string&) {}
    static void shareImageToWB(const std::string&) {}
    static void shareImageToZone(const std::string&) {}
};

// The game server.
class Server {
  public:
    using Answer = std::function<void(int, const std::string&)>;
    static bool hasConnectInertnet() { return false; }
    static void registerAction(Answer) {}
    static void loginWithUUID(const std::string&, Answer) {}
    static void synchronizePlayerinfo(std::function<void(int)>) {}
    static void bindFacebookWechat(Answer) {}
    static void resignbindFacebookWechat() {}
    static void updateRemoteToken() {}
    static void downloadImage(const std::string&, std::function<void(const std::string&)>) {}
    // No server answers here; a stand-in server (tests, the desktop host's recorded answers)
    // may take a request instead.
    inline static std::function<void(Answer)> rankingListHandler;
    inline static std::function<void(Answer)> pkMessageListHandler;
    inline static std::function<void(const std::string&, Answer)> pvpRankBeginHandler;
    static void getRankingList(Answer answer) {
        if (rankingListHandler) rankingListHandler(std::move(answer));
    }
    static void getPKMessageList(Answer answer) {
        if (pkMessageListHandler) pkMessageListHandler(std::move(answer));
    }
    static void pvpRankBegin(const std::string& opponentId, Answer answer) {
        if (pvpRankBeginHandler) pvpRankBeginHandler(opponentId, std::move(answer));
    }
    static void pvpRankFinished(const std::string&, const std::string&, bool) {}
    static void updateLostCoins() {}
};

class Video {
  public:
    static void extractImageFromVideo(const std::string&,
                                      std::function<void(const std::vector<std::string>&)>) {}
    static void cancelExtractImageFromVideo() {}
};

class PUSH {
  public:
    static void checkNotification() {}
    static void upgradeKungfuNotification(const std::string&, int, std::int64_t) {}
};

class UMeng {
  public:
    static void event(const std::string&, const std::string&) {}
    static void event(const std::string&, double) {}
};

}  // namespace GM
