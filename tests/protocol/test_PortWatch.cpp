// The reconnection watch's rule: a look calls for a search when a port is present that was not, when a
// lost sensor's port opens after it did not (and a few looks more while it stays open), or when a port a
// search found opens again; it opens no other port.
#include "protocol/CPortWatch.h"

#include <gtest/gtest.h>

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
        watch.WatchLostPort("COM5", before.Opens());
        watch.Remember({"COM1", "COM5", "COM9"}, {"COM5", "COM1", "COM9"}, before.Opens());
        EXPECT_EQ(watch.Watched(), (std::vector<CString>{"COM5", "COM9"}));
        Ports now{look.opening, {}};
        EXPECT_EQ(watch.Look(look.present, now.Opens()), look.bSearch);
        for (const std::string& strOpened : now.opened)
            EXPECT_TRUE(strOpened == "COM5" || strOpened == "COM9") << strOpened << " is not watched";
    }
}

// The lost port still opened at the loss (its device not yet gone): it goes, then comes back, and its
// return brings a search and a few more while it stays open; a port that keeps opening (a sensor that no
// longer answers on a port still there) brings none.
TEST(PortWatch, ALostPortBringsSearchesWhenItComesBack)
{
    CPortWatch watch;
    Ports ports{{"COM5"}, {}};
    watch.WatchLostPort("COM5", ports.Opens());
    watch.Remember({"COM5"}, {}, ports.Opens());
    EXPECT_FALSE(watch.Look({"COM5"}, ports.Opens())) << "it still opens";
    ports.opening.clear();
    EXPECT_FALSE(watch.Look({"COM5"}, ports.Opens())) << "gone";
    ports.opening = {"COM5"};
    for (int i = 0; i < CPortWatch::SEARCHES_ON_RETURN; ++i)
        EXPECT_TRUE(watch.Look({"COM5"}, ports.Opens())) << "back, look " << i;
    EXPECT_FALSE(watch.Look({"COM5"}, ports.Opens())) << "the sensor behind it does not answer";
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
    watch.WatchLostPort("COM5", ports.Opens());
    watch.Remember({"COM5", "COM9"}, {"COM9"}, ports.Opens());
    watch.Forget();
    EXPECT_TRUE(watch.Watched().empty());
}
