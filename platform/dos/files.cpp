#include "platform/dos/calls.h"
#include "platform/platform.h"

namespace platform {
namespace {

using dos::Registers;

// Moves the file's position (AX=42h with `how`: 0 from the start, 1 from here, 2 from
// the end) and gives the new one.
bool seek(std::uint16_t handle, std::uint8_t how, std::uint32_t offset, std::uint32_t& position) {
    Registers r{};
    r.ax = static_cast<std::uint16_t>(0x4200 | how);
    r.bx = handle;
    r.cx = static_cast<std::uint16_t>(offset >> 16);
    r.dx = static_cast<std::uint16_t>(offset);
    dos::dosCall(&r);
    if (r.failed()) return false;
    position = static_cast<std::uint32_t>(r.dx) << 16 | r.ax;
    return true;
}

bool close(std::uint16_t handle) {
    Registers r{};
    r.ax = 0x3E00;
    r.bx = handle;
    dos::dosCall(&r);
    return !r.failed();
}

}  // namespace

// Read access, sharing denied to no one, so that a file another program holds open is
// still read. DOS opens no directory.
bool openForReading(File& file, const char* name) {
    Registers r{};
    r.ax = 0x3D40;
    r.dx = dos::offsetOf(name);
    dos::dosCall(&r);
    if (r.failed()) return false;
    file.handle = r.ax;
    return true;
}

// DOS gives a length only by seeking: to the end, then back to where the file stood.
bool fileSize(const File& file, std::int64_t& size) {
    auto handle = static_cast<std::uint16_t>(file.handle);
    std::uint32_t here = 0, end = 0, back = 0;
    if (!seek(handle, 1, 0, here) || !seek(handle, 2, 0, end) || !seek(handle, 0, here, back)) return false;
    size = end;
    return true;
}

std::ptrdiff_t readFile(File& file, unsigned char* buffer, std::size_t capacity) {
    Registers r{};
    r.ax = 0x3F00;
    r.bx = static_cast<std::uint16_t>(file.handle);
    r.cx = static_cast<std::uint16_t>(capacity > 0xFFFF ? 0xFFFF : capacity);
    r.dx = dos::offsetOf(buffer);
    dos::dosCall(&r);
    if (r.failed()) return -1;
    return r.ax;
}

void closeFile(File& file) { close(static_cast<std::uint16_t>(file.handle)); }

// Created with no attribute, or emptied (AH=3Ch), written whole (a short write is a full
// disk) and closed, where DOS writes out what it still holds.
bool writeNewFile(const char* name, std::string_view bytes) {
    Registers r{};
    r.ax = 0x3C00;
    r.cx = 0;
    r.dx = dos::offsetOf(name);
    dos::dosCall(&r);
    if (r.failed()) return false;
    std::uint16_t handle = r.ax;
    bool written = true;
    // A write of no bytes would cut the file at its position: nothing to do for it.
    for (const char* at = bytes.data(); written && at < bytes.data() + bytes.size();) {
        auto left = static_cast<std::size_t>(bytes.data() + bytes.size() - at);
        auto asked = static_cast<std::uint16_t>(left > 0xFFFF ? 0xFFFF : left);
        r = {};
        r.ax = 0x4000;
        r.bx = handle;
        r.cx = asked;
        r.dx = dos::offsetOf(at);
        dos::dosCall(&r);
        written = !r.failed() && r.ax == asked;
        at += asked;
    }
    bool closed = close(handle);
    return written && closed;
}

}  // namespace platform
