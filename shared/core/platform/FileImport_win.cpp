#error "FileImport has no Windows implementation yet: write the functions listed in FileImport_win.cpp"

// setReadOnly: GetFileAttributesW, then SetFileAttributesW with FILE_ATTRIBUTE_READONLY set or
// cleared; false when either fails.
//
// removeFile: DeleteFileW, which refuses a folder as unlink does.
