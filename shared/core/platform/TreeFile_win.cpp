// TreeFile on Windows: the same guarantees with the Win32 file API, on CRT descriptors made from
// the handles (_open_osfhandle), so that handle() stays what the record lock and the readers take.
#error "TreeFile has no Windows implementation yet: write the functions listed in TreeFile_win.cpp"

// openTrustedFolder: CreateFileW with FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
// refusing a reparse point (ERROR_CANT_ACCESS_FILE as ELOOP) and a folder whose owner is neither
// the Administrators group nor this account (EPERM).
//
// openForWrite, createExclusive: each folder component opened relative to the one before
// (NtCreateFile with RootDirectory and FILE_OPEN_REPARSE_POINT, a reparse point refused as ELOOP),
// missing ones made the same way; the target opened with OPEN_ALWAYS (Append, Truncate: cut only
// after the checks), OPEN_EXISTING (Existing) or CREATE_NEW (createExclusive), and refused unless
// GetFileInformationByHandle reports a plain file with one link.
//
// replace, publish: the temporary file made with CREATE_NEW in the opened folder, flushed with
// FlushFileBuffers, its DACL copied from the old file (GetSecurityInfo / SetSecurityInfo), then named
// with SetFileInformationByHandle(FileRenameInfoEx), replacing for Replace and failing with EEXIST for
// NoReplace; the in-place fallback when the folder refuses new files.
//
// moveInto: the source opened with FILE_FLAG_OPEN_REPARSE_POINT (a reparse point gives ELOOP), then
// renamed into the opened folder by handle (FileRenameInfoEx, replacing); EXDEV for another volume.
//
// remove: the target opened with DELETE and FILE_FLAG_OPEN_REPARSE_POINT, a reparse point or folder
// refused, then deleted by handle (FileDispositionInfoEx).
//
// write, size, permissions, setPermissions, resize, readAt, close: WriteFile in full (honouring the
// tests' free space), GetFileSizeEx, the read-only attribute as the owner's write bit,
// SetFileInformationByHandle(FileEndOfFileInfo), ReadFile with an OVERLAPPED offset, CloseHandle.
//
// grantUsersAccess, grantUsersAccessOnFolder: Regbox's access rights on the open handle, read only
// in a tree of several accounts; removeStaleTemporaries: FindFirstFileW over the opened folder,
// deleting our own temporary names older than kStaleTemporarySeconds.
