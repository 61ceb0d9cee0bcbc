/*
 * Lets the editor tests run the JUCE message loop, read and dismiss alert windows, write an
 * impulse response file and compare images. Both alert functions start from the same fresh scan of
 * the top-level windows, so they act on what is open at that moment and keep nothing between
 * calls. They touch live components and so belong on the message thread.
 */
#include "EditorTestRig.h"

#include <cmath>

namespace marvok::editortest
{
void pumpMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

namespace
{
std::vector<juce::AlertWindow*> alertWindows()
{
    std::vector<juce::AlertWindow*> result;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            result.push_back (alert);
    return result;
}
} // namespace

std::vector<AlertInfo> openAlerts()
{
    std::vector<AlertInfo> result;
    for (auto* alert : alertWindows())
    {
        // JUCE keeps the message only in the window's description, after the title.
        const auto title = alert->getName();
        AlertInfo info { title, alert->getDescription().fromFirstOccurrenceOf (title + ". ", false, false), {} };
        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                info.buttons.add (button->getButtonText());
        result.push_back (info);
    }
    return result;
}

// The windows are gathered before the first is dismissed, so the loop doesn't walk JUCE's window
// list while it changes. The pump then lets the asynchronous part of the dismissal run.
void closeAlerts()
{
    for (auto* alert : alertWindows())
        alert->exitModalState (0);
    pumpMessages();
}

ScratchFolder::ScratchFolder() :
    directory (juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("marvok-editor-" + juce::Uuid().toString()))
{
    directory.createDirectory();
}

ScratchFolder::~ScratchFolder() { directory.deleteRecursively(); }

juce::File writeImpulseResponseWav (const juce::File& file)
{
    juce::AudioBuffer<float> samples (1, 2048);
    for (int i = 0; i < samples.getNumSamples(); ++i)
        samples.setSample (0, i, 0.8f * std::exp (-(float) i / 200.0f) * (i % 2 == 0 ? 1.0f : -1.0f));

    // FileOutputStream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 24, {}, 0));
    if (writer == nullptr || !writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()))
        ADD_FAILURE() << "could not write " << file.getFullPathName();
    return file;
}

double meanDifference (const juce::Image& a, const juce::Image& b)
{
    // A mismatch counts as the largest difference. Two null images have equal bounds, so the null
    // check is what keeps them from a division by zero below.
    if (a.getBounds() != b.getBounds() || a.isNull())
        return 255.0;

    double total = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // Alpha is left out. One pixel of (10, 20, 30) against (13, 20, 24) adds 9, which
            // gives 9 / 3 = 3.
            total += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                     + std::abs (p.getBlue() - q.getBlue());
        }
    return total / (3.0 * a.getWidth() * a.getHeight());
}
} // namespace marvok::editortest
