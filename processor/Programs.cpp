/*
 * Serves the host's program calls from the fixed factory preset table. Selecting a program first
 * drops the user impulse response, then writes the preset into the parameters, and records the
 * index last. No response is loaded here: that is left to the audio thread's per-block switch,
 * which follows "cabinet". An index outside the table changes nothing and has an empty name.
 */
#include "processor/PluginProcessor.h"

const FactoryPresetTable& MarvokAudioProcessor::getFactoryPresets() noexcept { return getFactoryPresetTable(); }

int MarvokAudioProcessor::getNumPrograms() { return numFactoryPresets; }
int MarvokAudioProcessor::getCurrentProgram() { return currentProgram; }

void MarvokAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    // A program names its built-in cabinet; any user file goes, even when "cabinet" keeps its value.
    customIrActive = false;
    // No built-in cabinet has index -1, so the record stops claiming that one is loaded, even when
    // the preset names the cabinet that was in use before.
    loadedCabinetIndex = -1;
    apvts.state.removeProperty (customImpulseResponsePathProperty, nullptr);

    // Written through the host-notifying path so that the host, its automation and the editor
    // follow; no gesture, since no user is dragging a control.
    const auto setPlainParameterValue = [this] (juce::StringRef parameterId, float plainValue) {
        // An ID the store does not know is skipped without a sign, so a misspelt one would leave
        // its parameter unchanged.
        if (auto* parameter = apvts.getParameter (parameterId))
        {
            const auto& range = parameter->getNormalisableRange();
            // Snapping clamps the value to the range and rounds it to the interval; the result is
            // then scaled to the 0 to 1 that hosts use. With a range of 0 to 2, mode 1 becomes
            // 0.5.
            parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (plainValue)));
        }
    };
    const auto onOff = [] (bool on) { return on ? 1.0f : 0.0f; };

    const auto& preset = getFactoryPresets()[(size_t) index];

    setPlainParameterValue ("input", preset.input);
    setPlainParameterValue ("drive", preset.drive);
    setPlainParameterValue ("bass", preset.bass);
    setPlainParameterValue ("mid", preset.mid);
    setPlainParameterValue ("treble", preset.treble);
    setPlainParameterValue ("presence", preset.presence);
    setPlainParameterValue ("depth", preset.depth);
    setPlainParameterValue ("master", preset.master);
    setPlainParameterValue ("gateThreshold", preset.gateThreshold);
    setPlainParameterValue ("odDrive", preset.odDrive);
    setPlainParameterValue ("odTone", preset.odTone);
    setPlainParameterValue ("odLevel", preset.odLevel);
    setPlainParameterValue ("hpCut", preset.hpCut);
    setPlainParameterValue ("lpCut", preset.lpCut);
    setPlainParameterValue ("gateEnabled", onOff (preset.gateEnabled));
    setPlainParameterValue ("pedalEnabled", onOff (preset.pedalEnabled));
    setPlainParameterValue ("cabBypass", onOff (preset.cabBypass));
    // Power goes on with each program, whatever the preset. Of the parameters in the tables only
    // limiterEnabled is not written, so it keeps its setting.
    setPlainParameterValue ("powerEnabled", 1.0f);
    setPlainParameterValue ("tightMode", onOff (preset.tightMode));
    setPlainParameterValue ("mode", (float) preset.mode);
    setPlainParameterValue ("oversampling", (float) preset.oversampling);
    setPlainParameterValue ("cabinet", (float) preset.cabinet);

    // Set after the writes, so a listener that asks for the program while they run still gets the
    // previous index.
    currentProgram = index;
}

const juce::String MarvokAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return {};
    return getFactoryPresets()[(size_t) index].name;
}

// The factory programs keep their names.
void MarvokAudioProcessor::changeProgramName (int, const juce::String&) {}
