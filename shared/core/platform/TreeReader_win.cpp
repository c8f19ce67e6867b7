#error "TreeReader has no Windows implementation yet: write the functions listed in TreeReader_win.cpp"

// TreeReader: _wopen with _O_RDONLY | _O_BINARY | _O_NOINHERIT, kept only when GetFileType of its
// handle is FILE_TYPE_DISK and it is no folder (a pipe or device would block or never end);
// TooLarge when _fstati64 gives more than maxSize. ~TreeReader: _close.
//
// remeasure: _fstati64 again, TooLarge (and closed) over the bound. readSome: _read until length
// bytes, the size seen or the end, failed on an error. seek: _lseeki64 within the size.
