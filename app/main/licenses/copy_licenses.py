#!/usr/bin/env python3
"""Writes FOLDER/<package>.copyright for every Debian package that holds a library PROGRAM loads.

The third-party copyright link of the settings dialog opens this folder. Libraries of our own build
(no package owns them) are skipped. Fails when no copyright file was found.

Usage: copy_licenses.py PROGRAM FOLDER
"""
import os
import pathlib
import shutil
import subprocess
import sys


def loaded_libraries(program):
    listing = subprocess.run(['ldd', program], capture_output=True, text=True, check=True).stdout
    libraries = set()
    for line in listing.splitlines():
        _, arrow, target = line.partition('=>')
        path = target.split()[0] if arrow and target.split() else ''
        if path.startswith('/'):
            libraries.add(os.path.realpath(path))
    return sorted(libraries)


def owning_packages(libraries):
    # dpkg -S answers "package:arch: path" per owned file and exits 1 when some file has no owner.
    answer = subprocess.run(['dpkg', '-S', *libraries], capture_output=True, text=True).stdout
    return sorted({line.split(': ', 1)[0].split(':')[0] for line in answer.splitlines() if ': ' in line})


def main():
    program, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    copied = 0
    for package in owning_packages(loaded_libraries(program)):
        source = pathlib.Path('/usr/share/doc') / package / 'copyright'
        if source.is_file():
            shutil.copyfile(source, folder / f'{package}.copyright')
            copied += 1
    if not copied:
        sys.exit(f'no copyright file for the libraries of {program}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
