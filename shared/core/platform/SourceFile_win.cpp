#error "SourceFile has no Windows implementation yet: write the functions listed in SourceFile_win.cpp"

// kindOf: GetFileAttributesW; FILE_ATTRIBUTE_REPARSE_POINT is a Link, FILE_ATTRIBUTE_DIRECTORY or a
// device name Other, a failure Missing.
//
// SourceFile: _wopen with _O_RDONLY | _O_BINARY | _O_NOINHERIT, kept only when GetFileType of its
// handle is FILE_TYPE_DISK and it is no folder; mode() from the read-only attribute (0444 or 0666).
// ~SourceFile: _close. copyTo: _read in pieces of 64 KiB into out.write until the end.
