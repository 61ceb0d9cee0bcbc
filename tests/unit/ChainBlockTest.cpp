#include "unit/ChainTestRig.h"

#include <gtest/gtest.h>

using namespace marvok::test;

namespace
{
TEST (ChainBlock, DefaultSettingsGiveFiniteBoundedOutput)
{
    ChainRig rig;
    rig.prepare (48000.0, 512);
    auto buffer = toBuffer (pluckedString (110.0f, 48000.0, 48000, 0.5f), 2);
    rig.render (buffer, 512);
    EXPECT_EQ (countNonFinite (buffer), 0);
    EXPECT_LE (peak (buffer), 1.0f);
    EXPECT_GT (peak (buffer), 0.01f);
}
} // namespace
