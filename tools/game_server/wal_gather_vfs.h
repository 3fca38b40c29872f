#pragma once
// A SQLite VFS over the platform's own that writes a commit's WAL frames with one system call. SQLite
// appends each frame as two writes, its 24-byte header and then its page, and the kernel's cost of a
// write is mostly per call and per page it touches: a batch of new accounts dirties a page of the table
// each, so half the writer's commit went on these calls. Here the frames gather in memory and go to
// the file together when the commit frame's page comes in, in that write, so its error is the commit's
// and nothing is published (the WAL index is updated after the frames) before it is in the file.
//
// Only that exact pattern is gathered: a header followed by its page, appended where the last frame
// ended. Any other write (the WAL's own header, a page written over in place, another SQLite's way of
// writing) first writes out what has gathered and then goes through as it came, as does every read,
// sync, truncation or size asked of the file. Frames gathered by a transaction that then ends without a
// commit (pages spilled from the cache, then undone) are dropped when it lets go of the write lock, so
// they never land later on frames another connection has appended since. Other files pass straight
// through.

class WalGatherVfs {
public:
    // The VFS's name, registered on first use (not as the default); nullptr when it could not be, and the
    // platform's own is used.
    static const char* Name();
};
