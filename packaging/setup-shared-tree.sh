#!/bin/sh
# Makes the machine-wide data tree usable by every learner of the machine: the folders belong to
# root and the group "users", are setgid (new files and folders keep the group), carry a default
# ACL so that every member can add files, and the sticky bit, so that nobody removes or renames
# another account's file or folder in them. The programs keep what each learner makes their own:
# a learner's folder, profile, record files and journals belong to that account and are readable,
# not writable, by the group (the teacher and the class report read them); an imported dictionary
# is read by all and replaced only by the account that imported it.
#
#   setup-shared-tree.sh COMPANY_FOLDER [PROGRAM_FOLDER]
#
# COMPANY_FOLDER is /srv/Tessel on an installed machine. A dictionary folder made here gets the
# bundled sample dictionaries from PROGRAM_FOLDER/Dictionary, as a first start would.
set -eu
company=$1
program=${2:-}
root=$company/Lexfolio
group=users
getent group "$group" >/dev/null 2>&1 || group=

fresh_dictionaries=0
[ -d "$root/Dictionary" ] || fresh_dictionaries=1

for dir in "$company" "$root" "$root/Dictionary" "$root/Pic" "$root/Data" "$root/BGM"; do
  mkdir -p "$dir"
  if [ -n "$group" ]; then
    chown root "$dir" 2>/dev/null || true
    chgrp "$group" "$dir"
    chmod 3775 "$dir"
    if command -v setfacl >/dev/null 2>&1; then
      setfacl -m "g:$group:rwx" -m "d:g:$group:rwx" -m "d:u::rwx" -m "d:o::rx" "$dir" || true
    fi
  else
    chmod 1755 "$dir"
  fi
done

if [ "$fresh_dictionaries" = 1 ] && [ -n "$program" ] && [ -d "$program/Dictionary" ]; then
  for dic in "$program"/Dictionary/*.dic; do
    [ -e "$dic" ] || continue
    cp -p "$dic" "$root/Dictionary/"
    [ -z "$group" ] || { chgrp "$group" "$root/Dictionary/$(basename "$dic")"; chmod 0644 "$root/Dictionary/$(basename "$dic")"; }
  done
fi
