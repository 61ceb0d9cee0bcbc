#pragma once

#include "host/HostedPlugin.h"
#include "host/Vst3Module.h"
#include "host/Vst3Plugin.h"

#include <gtest/gtest.h>

// The built bundle, loaded once per test binary the way a Linux host loads it.
class BundleTest : public ::testing::Test
{
protected:
    static juce::File bundle() { return juce::File (MARVOK_VST3_BUNDLE_PATH); }

    static marvok::host::Vst3Module& module()
    {
        static juce::String error;
        static auto loaded = marvok::host::Vst3Module::open (bundle(), error);
        if (loaded == nullptr)
            throw std::runtime_error (("cannot load " + bundle().getFullPathName() + ": " + error).toStdString());
        return *loaded;
    }

    // A fresh component and controller, connected as a DAW connects them.
    static std::unique_ptr<marvok::host::Vst3Plugin> makeInstance()
    {
        juce::String error;
        auto plugin = marvok::host::Vst3Plugin::create (module(), error);
        if (plugin == nullptr)
            throw std::runtime_error (error.toStdString());
        return plugin;
    }

    // The same bundle through JUCE's VST3 host, as the host program runs it.
    static std::unique_ptr<juce::AudioPluginInstance> makeHosted (double rate = 48000, int block = 512)
    {
        juce::String error;
        auto plugin = marvok::host::loadHostedPlugin (bundle(), rate, block, error);
        if (plugin == nullptr)
            throw std::runtime_error (error.toStdString());
        return plugin;
    }
};
