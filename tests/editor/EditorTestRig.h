#pragma once

#include "editor/AboutPage.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace marvok::editortest
{
// A processor with its editor open, as a host holds them.
struct EditorRig
{
    MarvokAudioProcessor processor;
    std::unique_ptr<MarvokAudioProcessorEditor> editor = std::make_unique<MarvokAudioProcessorEditor> (processor);
};

// Runs the message loop for a while, so asynchronous windows appear and deleted ones go.
void pumpMessages (int milliseconds = 30);

// The alert windows on screen: title, message and the texts of their buttons.
struct AlertInfo
{
    juce::String title;
    juce::String message;
    juce::StringArray buttons;
};
std::vector<AlertInfo> openAlerts();
void closeAlerts();

// A scratch folder of its own per test process, removed at the end.
struct ScratchFolder
{
    ScratchFolder();
    ~ScratchFolder();
    juce::File directory;
};

// A short decaying mono 24-bit 48 kHz impulse response.
juce::File writeImpulseResponseWav (const juce::File& file);

// The average per-channel difference between two same-sized regions, 0 to 255.
double meanDifference (const juce::Image& a, const juce::Image& b);
} // namespace marvok::editortest
