/*
 * Plays recorded server answers back to the game. The texts read by load stay in the object,
 * install puts handlers into the static slots of GM::Server, and a handler queues its answer
 * instead of giving it at once; deliverPending then hands the queue over. The handlers hold the
 * object's address, so it must neither move nor die between install and uninstall.
 */
#include "ServerAnswers.h"

#include <json/json.h>

#include <cstdio>
#include <utility>

#include "gm/InactiveFacades.h"
#include "platform/desktop/JsonObjectFile.h"

namespace host {

namespace {

// A member as the text the server would send: a text member as it stands, anything else as JSON.
std::string answerText(const Json::Value& document, const char* key) {
    const Json::Value* member = document.find(key, key + std::char_traits<char>::length(key));
    // A missing member and a JSON null both become an empty text, which install's handlers take as
    // no recorded answer.
    if (!member || member->isNull()) return {};
    if (member->isString()) return member->asString();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, *member);
}

}  // namespace

std::optional<ServerAnswers> ServerAnswers::load(const std::string& file, std::string& error) {
    std::string reason;
    const std::optional<Json::Value> document = desktop::readJsonObjectFile(file, reason);
    if (!document) {
        error = "the server answers file " + file + " " + reason;
        return std::nullopt;
    }
    ServerAnswers answers;
    answers.rankingList_ = answerText(*document, "rankingList");
    answers.pkMessageList_ = answerText(*document, "pkMessageList");
    answers.pvpRankBegin_ = answerText(*document, "pvpRankBegin");
    // One answer is enough to go on; the requests for the others are only logged.
    if (answers.rankingList_.empty() && answers.pkMessageList_.empty() && answers.pvpRankBegin_.empty()) {
        error = "the server answers file " + file +
                " holds none of \"rankingList\", \"pkMessageList\" and \"pvpRankBegin\"";
        return std::nullopt;
    }
    return answers;
}

void ServerAnswers::install() {
    auto later = [this](const char* request, const std::string& text, GM::Server::Answer answer) {
        if (text.empty()) {
            std::printf("server: no recorded answer to %s\n", request);
            return;
        }
        std::printf("server: answering %s\n", request);
        // The closure owns a copy of the text and the callback, as both the handler's argument and
        // its call are gone by delivery.
        pending_.push_back([text, answer = std::move(answer)] {
            if (answer) answer(0, text);
        });
    };
    GM::Server::rankingListHandler = [this, later](GM::Server::Answer answer) {
        later("the ranking list", rankingList_, std::move(answer));
    };
    GM::Server::pkMessageListHandler = [this, later](GM::Server::Answer answer) {
        later("the message list", pkMessageList_, std::move(answer));
    };
    GM::Server::pvpRankBeginHandler = [this, later](const std::string& opponent, GM::Server::Answer answer) {
        std::printf("server: challenge of %s\n", opponent.c_str());
        later("the challenge", pvpRankBegin_, std::move(answer));
    };
}

void ServerAnswers::deliverPending() {
    std::vector<std::function<void()>> due;
    // An answer may make the game send another request, which appends to pending_. Swapping first
    // keeps the loop's vector unchanged and leaves the new answer for the next call.
    due.swap(pending_);
    for (const auto& deliver : due) deliver();
}

void ServerAnswers::uninstall() {
    GM::Server::rankingListHandler = nullptr;
    GM::Server::pkMessageListHandler = nullptr;
    GM::Server::pvpRankBeginHandler = nullptr;
}

}  // namespace host
