/*
 * Downloads a location answer and then an XML settings document, as coroutines that wait for their
 * requests. LoadData keeps that order because DownloadTestXml reads IPIN, which GetLocation sets.
 * The document is parsed, CheckIP takes the switch from it, and both values together decide
 * whether it is kept. An empty FinalXmlDoc is the sign that the shipped settings apply.
 */
#include "game/config/DataHandler.h"

#include <charconv>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace vantage::game {

// Null without an engine or an HTTP service; both routines then end early, just as they do for an
// empty address.
HttpClient* DataHandler::client() const {
    return Engine::exists() ? Engine::current().services().find<HttpClient>() : nullptr;
}

bool DataHandler::answerNamesCountry(std::string_view answer) {
    return answer.find(kCountry) != std::string_view::npos;
}

LoadResult<std::shared_ptr<pugi::xml_document>> DataHandler::parse(std::string_view text,
                                                                   const std::string& file) {
    // Checked first, so that text over 1,048,576 bytes never reaches the parser.
    if (text.size() > kMaxDocumentBytes)
        return LoadError(file, "", "larger than " + std::to_string(kMaxDocumentBytes) + " bytes");
    auto doc = std::make_shared<pugi::xml_document>();
    // No entities beyond the five built-in ones are expanded, and no DTD is read.
    const pugi::xml_parse_result result =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        return LoadError(file, "byte " + std::to_string(result.offset),
                         std::string("not well-formed XML: ") + result.description());
    // Depth, walked without recursion.
    std::vector<std::pair<pugi::xml_node, int>> stack = {{doc->first_child(), 1}};
    // Each entry is the first node of a sibling list with its depth; the inner loop walks that
    // list and stacks the child lists. The root has depth 1, and a node at 17 is refused. Text
    // counts as a node, so an element at 16 may not contain any.
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        for (; node; node = node.next_sibling()) {
            if (depth > kMaxDepth)
                return LoadError(file, node.path(),
                                 "nested deeper than " + std::to_string(kMaxDepth) + " levels");
            if (node.first_child()) stack.push_back({node.first_child(), depth + 1});
        }
    }
    if (!doc->child("GameData")) return LoadError(file, "", "no root element GameData");
    return doc;
}

Routine DataHandler::LoadData() {
    co_await GetLocation();
    co_await DownloadTestXml();
}

Routine DataHandler::GetLocation() {
    HttpClient* web = client();
    if (locationUrl.empty() || !web) co_return;
    std::string url = locationUrl;
    if (url.back() != '/') url += '/';
    url += "json";
    HttpLimits l = limits;
    // Set on a copy, so the smaller cap does not carry over to the document's request.
    l.maxBytes = kMaxLocationBytes;
    HttpRequestPtr request = web->get(url, l);
    co_await waitFor(request);
    // IPIN is left alone here; at its default of false, a failed look-up does not count as being
    // in the country.
    if (request->failed()) {
        IsDone = false;
        Log::error("location look-up ", url, ": ", request->error());
        co_return;
    }
    IPIN = answerNamesCountry(request->body);
    if (IsShowDebugs) Log::info("location look-up: in the country = ", IPIN);
}

Routine DataHandler::DownloadTestXml() {
    HttpClient* web = client();
    if (xmlUrl.empty() || !web) {
        FinalXmlDoc.reset();
        co_return;
    }
    // The address is extended in place, so a second run would append the name twice. No slash is
    // added, unlike for the location address: "base/" with package "a.b" becomes "base/a.b.xml".
    xmlUrl = xmlUrl + Application::packageId() + ".xml";
    HttpLimits l = limits;
    l.maxBytes = kMaxDocumentBytes;
    HttpRequestPtr request = web->get(xmlUrl, l);
    co_await waitFor(request);
    if (request->failed()) {
        IsDone = false;
        FinalXmlDoc.reset();
        Log::error("remote configuration ", xmlUrl, ": ", request->error(),
                   "; the shipped settings apply");
        co_return;
    }
    // Says that the download succeeded, not that the document parsed or will be used.
    IsDone = true;
    documentText = request->body;
    auto parsed = parse(request->body, xmlUrl);
    FinalXmlDoc = parsed ? *parsed : nullptr;
    CheckIP();
    // Only the exact value 1 switches the rule on; with 0 or 2 the document stays, wherever the
    // player is.
    if (IPCheck == 1 && IPIN) {
        FinalXmlDoc.reset();
        Log::info("remote configuration: not used in this country; the shipped settings apply");
    }
    if (!parsed) {
        FinalXmlDoc.reset();
        Log::error("remote configuration ", parsed.error().what(), "; the shipped settings apply");
    }
}

void DataHandler::CheckIP() {
    // An empty pugixml node returns empty nodes for its children, so a missing document or root
    // simply ends at the test below.
    MyNode = FinalXmlDoc ? FinalXmlDoc->child("GameData") : pugi::xml_node();
    const pugi::xml_node ip = MyNode.child("IP");
    if (!ip) return;
    // A switch that is not a whole number leaves the rule as it was.
    const std::string_view v = ip.attribute("On").as_string();
    int value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // "1" is accepted; "1.5" stops at the dot and is refused, as is a missing On attribute, which
    // reads as empty text.
    if (ec == std::errc() && end == v.data() + v.size() && !v.empty())
        IPCheck = value;
    else
        Log::error("remote configuration: IP/On is not a whole number; ignored");
}

}  // namespace vantage::game
