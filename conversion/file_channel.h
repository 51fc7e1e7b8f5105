#pragma once
// The file channel through which both files pass, one 512-byte buffer each.

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

constexpr uint16_t channel_buffer_size = 512;

enum class channel_mode : uint8_t { reading, writing };

// How the characters of a file being read are written: learnt from the mark
// at its start when its first block is read.
enum class text_form : uint8_t { not_yet_read, bytes, utf16_little_endian, utf16_big_endian };

struct file_channel {
    uint8_t number;
    channel_mode mode;
    system_handle handle;
    // Writing: the bytes waiting. Reading: the index of the next byte to hand out.
    uint16_t buffer_position;
    // Reading: how many bytes the last block read placed in the buffer.
    uint16_t buffer_fill;
    bool at_end;
    // Reading: the form of the file's characters, and the bytes of a UTF-16
    // character that the last block cut off, held for the next one.
    text_form form;
    uint8_t held_count;
    uint8_t held[3];
    // Writing: the old content is cut at the first flush.
    bool truncate_pending;
    uint8_t buffer[channel_buffer_size];
};

// Opens the named file on a channel that is not open yet. A missing result
// file is created empty first; an existing one keeps its content until the
// first flush.
void open_channel(int number, const char* name, channel_mode mode);

// The open channel of that number, for reading.
file_channel& reading_channel(int number);

// Puts the text and CR LF into a writing channel.
void write_line(int number, std::string_view text);

// Cuts the file when that is still pending, then hands the waiting bytes to it.
void flush_channel(file_channel& channel);

// Flushes a writing channel, moves to the end and closes. A number that is
// not open is ignored.
void close_channel(int number);

// Releases the channel being opened or closed, if any, closing its handle;
// the step that worked on it never goes on.
void release_channel_in_transit();

// Closes every open channel, after releasing the one in transit. A channel
// whose closing fails is released before its failure is reported, so a
// clean-up that meets failures still comes to an end.
void close_all_channels();
