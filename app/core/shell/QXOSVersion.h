#pragma once

// The generation of the running system, as the interface code compares it: 16 stands for the
// current appearance generation (rounded panels, the newer system fonts), lower values for older
// systems. Every system this program runs on is of the current generation.
class QXOSVersion {
public:
    static int OSVersion();
};
