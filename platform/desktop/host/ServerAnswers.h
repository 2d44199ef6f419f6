// The game server's answers played back from a file, so the PvP map, a challenge and the PvP
// battle can be played on the desktop. The file is one JSON object:
//   "rankingList":   the ranking answer that opens the PvP map ({"code": 1, "rank": .., "data": [..]})
//   "pkMessageList": the message list of the PvP map (an array)
//   "pvpRankBegin":  the opponent record that starts a challenge (a player record of the opponent)
// A member may hold the answer as JSON or as its text. A request whose answer the file lacks
// gets none, as with no server at all.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

class ServerAnswers {
  public:
    // Nothing, and the file's name with the reason in `error`, when the file can't be read, is
    // not such an object or holds none of the answers.
    static std::optional<ServerAnswers> load(const std::string& file, std::string& error);

    // Installs the answers in the game's server facade, each given on the frame after its request.
    void install();
    // Hands over the answers requested since the last frame.
    void deliverPending();
    static void uninstall();

  private:
    std::string rankingList_;
    std::string pkMessageList_;
    std::string pvpRankBegin_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace host
