#pragma once

#include <QString>
#include <vector>

namespace platform {

// The trackpad pulse performer. Linux has no haptic trackpads the program can drive, so the
// default performer does nothing; tests install a RecordingHapticPerformer to see the pulses.
class HapticPerformer {
public:
    enum class Pattern { Generic = 0, Alignment = 1, LevelChange = 2 };
    enum class PerformanceTime { Default = 0, Now = 1, DrawCompleted = 2 };

    virtual ~HapticPerformer() = default;
    virtual void perform(Pattern pattern, PerformanceTime time) = 0;

    static HapticPerformer& defaultPerformer();
    // Installs a performer for the whole process (nullptr restores the silent one). The caller
    // keeps ownership and must restore before the performer goes away.
    static void setDefaultPerformer(HapticPerformer* performer);

    // The machine's hardware model name (the DMI product name); empty when it cannot be read.
    static QString hardwareModel();
    // Reads the model name from another file (tests); empty restores the DMI file.
    static void setHardwareModelPathForTesting(const QString& path);
};

class SilentHapticPerformer final : public HapticPerformer {
public:
    void perform(Pattern, PerformanceTime) override { }
};

class RecordingHapticPerformer final : public HapticPerformer {
public:
    struct Pulse {
        Pattern pattern;
        PerformanceTime time;
    };
    void perform(Pattern pattern, PerformanceTime time) override { pulses.push_back({ pattern, time }); }
    std::vector<Pulse> pulses;
};

} // namespace platform
