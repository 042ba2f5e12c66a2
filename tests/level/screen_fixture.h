// The level play screen driven headless on the fixture engine data, with the
// clock under the test's control; shared by the screen's tests.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/platform/core/system.h"
#include "level/maingame.h"
#include "match3/m3boardtext.h"
#include "../match3/m3_support.h"

namespace leveltest {

using namespace level;

using m3test::kEngineDir;

using TempDir = m3test::TempDir;

// A level screen on a board picture, with the clock under the test's control.
class Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Rng().Seed(5);
        g = std::make_shared<TMainGame>();
        g->GameFolder = kEngineDir;
        g->Game->quiet = true;
    }

    void Load(const std::string& picture, int seconds, int timed = 1, const std::string& chips = "1 2 3 4 5 6")
    {
        const std::string path = tmp.File("Level.txt");
        std::string err;
        ASSERT_TRUE(match3::WriteLevelFromPicture(path, picture, chips, &err, seconds)) << err;
        TLevelSetup setup;
        setup.timed = timed;
        ASSERT_TRUE(g->LoadLevelFile(path, setup)) << g->error;
        clock = 1000;
        g->Game->SetTime(1, clock);
        g->OnPrepare();
    }

    void Frame()
    {
        frac += 1000.0 / 60.0;
        clock = 1000 + static_cast<int64_t>(frac);
        g->Game->SetTime(1, clock);
        // With its widgets set up, the screen's whole tree updates (the
        // power-ups' hit tests and animations); without, the screen alone.
        if (withWidgets)
            g->Update();
        else
            g->OnUpdate();
        g->AdvanceWithoutDrawing();
    }

    // Frames until the fly-in is over and play has begun.
    void UntilPlay()
    {
        for (int i = 0; i < 2000 && g->State == STATE_BEGIN; ++i)
            Frame();
        ASSERT_EQ(g->State, STATE_NORMAL);
    }

    void RunMs(int64_t ms)
    {
        const int64_t end = clock + ms;
        while (clock < end)
            Frame();
    }

    bool withWidgets = false;
    std::shared_ptr<TMainGame> g;
    TempDir tmp;
    int64_t clock = 1000;
    double frac = 0;
};

} // namespace leveltest
