// The reconnection watch's rule: a look calls for a search when a port is present that was not, when a
// lost sensor's port opens after it did not (and after pauses that grow while it stays open), or when a
// port a search found opens again; it opens no other port, and no port that is not listed.
#include "protocol/CPortWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
// The ports that open now, and those the watch opened.
struct Ports
{
    std::set<std::string> opening;
    std::vector<std::string> opened;
    CPortWatch::OpensNow Opens()
    {
        return [this](const CString& strName)
        {
            opened.push_back(strName.GetString());
            return opening.count(strName.GetString()) != 0;
        };
    }
};

struct Look
{
    const char* pszCase;
    std::vector<CString> present;
    std::set<std::string> opening;
    bool bSearch;
};
} // namespace

// Remembered after a search: COM1, COM5 and COM9 present, COM1 opening; COM5 the lost sensor's port, COM9
// opened by the search and gone since.
TEST(PortWatch, ALookCallsForASearchWhenAPortAppearsOrAWatchedPortOpens)
{
    const Look looks[] = {
        {"nothing changed", {"COM1", "COM5", "COM9"}, {"COM1"}, false},
        {"the lost port opens again", {"COM1", "COM5", "COM9"}, {"COM1", "COM5"}, true},
        {"the port the search found opens again", {"COM1", "COM5", "COM9"}, {"COM1", "COM9"}, true},
        {"a new port", {"COM1", "COM5", "COM9", "COM7"}, {"COM1"}, true},
        {"the lost port left the list", {"COM1", "COM9"}, {"COM1"}, false},
        {"a port that opened is not watched", {"COM1", "COM5", "COM9"}, {}, false},
    };
    for (const Look& look : looks)
    {
        SCOPED_TRACE(look.pszCase);
        CPortWatch watch;
        Ports before{{"COM1"}, {}};
        watch.WatchLostPort("COM5", {"COM1", "COM5", "COM9"}, before.Opens());
        watch.Remember({"COM1", "COM5", "COM9"}, {"COM5", "COM1", "COM9"}, before.Opens());
        EXPECT_EQ(watch.Watched(), (std::vector<CString>{"COM5", "COM9"}));
        Ports now{look.opening, {}};
        EXPECT_EQ(watch.Look(look.present, now.Opens()), look.bSearch);
        for (const std::string& strOpened : now.opened)
        {
            EXPECT_TRUE(strOpened == "COM5" || strOpened == "COM9") << strOpened << " is not watched";
            EXPECT_TRUE(std::count(look.present.begin(), look.present.end(), strOpened.c_str()))
                << strOpened << " is not listed";
        }
    }
}

// Only listed ports are opened: lost ports and ports a search found are watched whether or not they are
// listed, but COM5 and COM9, not listed, are opened neither when they are taken in nor at the looks, while
// the listed COM1 and COM2 are opened each time.
TEST(PortWatch, OnlyListedPortsAreOpened)
{
    const std::vector<CString> listed = {"COM1", "COM2"};
    CPortWatch watch;
    Ports ports{{}, {}};
    watch.WatchLostPort("COM1", listed, ports.Opens());
    watch.WatchLostPort("COM5", listed, ports.Opens());
    watch.Remember(listed, {"COM2", "COM9"}, ports.Opens());
    EXPECT_EQ(ports.opened, (std::vector<std::string>{"COM1", "COM2"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(watch.Look(listed, ports.Opens()));
    EXPECT_EQ(std::set<std::string>(ports.opened.begin(), ports.opened.end()),
              (std::set<std::string>{"COM1", "COM2"}));
    EXPECT_EQ(watch.Watched(), (std::vector<CString>{"COM1", "COM5", "COM2", "COM9"}));
}

// The pauses between the searches of a lost port that stays open, in looks (one look every 2 s): 2 s at
// first, doubling up to 30 s.
TEST(PortWatch, ThePausesGrowFromOneLookToFifteen)
{
    const int aiPause[] = {1, 2, 4, 8, 15, 15, 15};
    for (int i = 0; i < static_cast<int>(std::size(aiPause)); ++i)
        EXPECT_EQ(CPortWatch::PauseLooks(i), aiPause[i]) << "after search " << i;
    EXPECT_EQ(CPortWatch::PauseLooks(1000), CPortWatch::MAX_PAUSE_LOOKS);
}

// The lost port still opened at the loss (its sensor no longer answers): it is searched after each pause
// while it stays open. It goes (nothing is searched), comes back (searched at once) and stays open: the
// pauses start again from the shortest. A port no longer listed is not opened.
TEST(PortWatch, ALostPortThatStaysOpenIsSearchedAfterPausesThatGrow)
{
    CPortWatch watch;
    Ports ports{{"COM5"}, {}};
    watch.WatchLostPort("COM5", {"COM5"}, ports.Opens());
    watch.Remember({"COM5"}, {}, ports.Opens());
    const auto looksToSearches = [&](int iLooks)
    {
        std::vector<int> searches;
        for (int i = 1; i <= iLooks; ++i)
        {
            if (watch.Look({"COM5"}, ports.Opens()))
                searches.push_back(i);
        }
        return searches;
    };
    EXPECT_EQ(looksToSearches(60), (std::vector<int>{1, 2, 4, 8, 16, 31, 46}));

    ports.opening.clear();
    EXPECT_TRUE(looksToSearches(20).empty()) << "gone";
    ports.opened.clear();
    EXPECT_FALSE(watch.Look({}, ports.Opens())) << "not listed";
    EXPECT_TRUE(ports.opened.empty()) << "a port not listed is not opened";
    ports.opening = {"COM5"};
    EXPECT_EQ(looksToSearches(8), (std::vector<int>{1, 2, 4, 8})) << "back: at once, then from 2 s on";
}

// A port stays watched through later searches that do not name it, until it opens or the watch is
// forgotten (a sensor is connected).
TEST(PortWatch, AWatchedPortStaysWatchedUntilItOpensOrASensorIsConnected)
{
    CPortWatch watch;
    Ports ports{{}, {}};
    watch.Remember({"COM9"}, {"COM9"}, ports.Opens());
    watch.Remember({"COM9"}, {}, ports.Opens());
    EXPECT_EQ(watch.Watched(), (std::vector<CString>{"COM9"}));
    ports.opening = {"COM9"};
    watch.Remember({"COM9"}, {}, ports.Opens());
    EXPECT_TRUE(watch.Watched().empty()) << "it opens: a search has looked at it";
    ports.opening.clear();
    watch.WatchLostPort("COM5", {"COM5", "COM9"}, ports.Opens());
    watch.Remember({"COM5", "COM9"}, {"COM9"}, ports.Opens());
    watch.Forget();
    EXPECT_TRUE(watch.Watched().empty());
}
