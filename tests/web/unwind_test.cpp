// Built by the browser build (cmake/web.cmake) and run by Node (tests/web/run.sh): an exception
// thrown through the page's own code runs the destructors of every frame between the throw and
// its catch. The designer's report ends its dialogue run by the keyboard throwing EndOfKeys from
// deep inside a stage, and a search may be ended from its progress listener; a frame compiled
// without exceptions would leave its strings and vectors allocated each time, so the heap would
// grow with every report and every cancelled search. The heap's allocated bytes (the C
// library's mallinfo) must be back where they were once the exception is caught.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "design/search.h"
#include "dialogue/flow.h"
#include "support/fakes.h"

namespace trafoc {
namespace {

std::size_t allocatedBytes() { return static_cast<std::size_t>(mallinfo().uordblks); }

// The dialogue run through keys that end before it does: the keyboard throws EndOfKeys inside
// the stage that waits for the next key. Whether the exception arrived is returned.
bool dialogueEndedByKeys(std::string_view keys) {
    test::FakeDisplay display;
    test::ScriptKeyboard keyboard;
    test::FakeClock clock;
    test::MemorySink printer;
    keyboard.type(keys);
    try {
        auto console = std::make_unique<Console>(display, keyboard);
        Dialogue dialogue{*console, clock, printer};
        runDialogue(dialogue);
    } catch (const EndOfKeys&) {
        return true;
    }
    return false;
}

// The worked design's keys (220 V, 12 V / 1 A, core 10, 1.2 T, 3.2 A/mm2, interleaved, the
// results, the menu's print), cut short at several places: each ends in a different stage, some
// in the middle of an entry long enough for the line editor to hold it on the heap.
TEST(Unwinding, DialogueEndedByItsKeysLeavesNothingAllocated) {
    const std::string worked = "\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r\r2\r";
    for (const std::string& keys :
         {worked.substr(0, 1), worked.substr(0, 9), worked.substr(0, 16), worked.substr(0, 24),
          worked, std::string("\ra1\r12.000000000000"), std::string("\ra220.00000000000001"),
          std::string("\ra1\r12\r1\r10\r1.2000000000000")}) {
        SCOPED_TRACE("keys " + keys);
        ASSERT_TRUE(dialogueEndedByKeys(keys));  // the first run sets up what lives on
        const std::size_t before = allocatedBytes();
        for (int run = 0; run < 3; ++run) ASSERT_TRUE(dialogueEndedByKeys(keys));
        EXPECT_EQ(allocatedBytes(), before);
    }
}

struct Stop : std::runtime_error {
    Stop() : std::runtime_error("stopped") {}
};

// A search over every core, ended by its progress listener after `pairs` pairs of core and flux
// density, the best list holding designs by then.
bool searchStoppedAfter(long long pairs) {
    SearchSpace space;
    space.request.secondaryCount = 1;
    space.request.secondaries[0] = {12, 1};
    space.cores = {1, 36};
    space.flux = {false, 2, 100, 160, 1};
    space.density = {true, 2, 0, 500, 5};
    space.interleave = Interleaving::Either;
    space.top = 50;
    space.progress = [pairs](long long done, long long, long long) {
        if (done == pairs) throw Stop();
    };
    try {
        (void)searchDesigns(space);
    } catch (const Stop&) {
        return true;
    }
    return false;
}

TEST(Unwinding, SearchEndedByItsListenerLeavesNothingAllocated) {
    for (const long long pairs : {1LL, 200LL, 1500LL}) {
        SCOPED_TRACE("stopped after " + std::to_string(pairs) + " pairs");
        ASSERT_TRUE(searchStoppedAfter(pairs));
        const std::size_t before = allocatedBytes();
        for (int run = 0; run < 3; ++run) ASSERT_TRUE(searchStoppedAfter(pairs));
        EXPECT_EQ(allocatedBytes(), before);
    }
}

}  // namespace
}  // namespace trafoc
