#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "engine/core/LoadError.h"
#include "engine/core/Routine.h"
#include "engine/platform/HttpClient.h"

namespace vantage::game {

// Fetches the remote configuration document: first the location look-up,
// then the document itself at base + package identifier + ".xml". A document
// whose "IP" switch is on is dropped for players the location answer places
// in the country. Used once per launch; make a fresh one for another fetch.
class DataHandler {
public:
    std::string xmlUrl;       // the content server's base, then the document's address
    std::string locationUrl;  // the location service; empty asks nothing
    std::shared_ptr<pugi::xml_document> FinalXmlDoc;
    pugi::xml_node MyNode;
    bool IsDone = false;
    bool IPIN = false;
    int IPCheck = 0;
    bool IsShowDebugs = false;
    std::string documentText;  // the answer as it came, for the log

    HttpLimits limits;  // per request; the default time-outs suit a phone

    // Runs both requests one after the other while frames go on; afterwards
    // FinalXmlDoc holds the document to apply, or nothing.
    Routine LoadData();
    Routine GetLocation();
    Routine DownloadTestXml();
    void CheckIP();

    // The location rule: the answer names the country anywhere in its text.
    static bool answerNamesCountry(std::string_view answer);
    // Parses a document; an error when it is larger than the cap, not
    // well-formed, nested too deeply or has no root element "GameData".
    static LoadResult<std::shared_ptr<pugi::xml_document>> parse(std::string_view text,
                                                                 const std::string& file);

    static constexpr size_t kMaxDocumentBytes = size_t(1) << 20;
    static constexpr size_t kMaxLocationBytes = 64 * 1024;
    static constexpr int kMaxDepth = 16;
    static constexpr const char* kCountry = "India";

private:
    HttpClient* client() const;
};

}  // namespace vantage::game
