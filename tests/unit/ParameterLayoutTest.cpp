#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

using namespace marvok::params;

TEST (ParameterLayout, FreshInstanceAnswers)
{
    MarvokAudioProcessor p;
    EXPECT_EQ (p.getName(), "Marvok");
    EXPECT_EQ (p.getParameters().size(), numParameters);
}
