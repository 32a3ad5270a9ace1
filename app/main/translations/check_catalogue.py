#!/usr/bin/env python3
"""Checks the client's translation catalogue against its sources.

lupdate does not read kivTr("key") as context "KIV", so the keys are collected here from the
client's sources: kivTr("..."), translate("KIV", "...") and QT_TRANSLATE_NOOP("KIV", "...").
Every collected key must be in every catalogue file, the files hold one key set, every message is
finished with a text, each translation keeps the English text's placeholders and tags, and the
language names (the keys given with --same) read the same in every file.

Usage: check_catalogue.py --sources DIR... --english en.ts --same KEY... -- FILE.ts...
"""
import argparse
import collections
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

LITERAL = r'"((?:[^"\\\n]|\\.)*)"'
KEY_CALLS = [
    re.compile(r'\bkivTr\(\s*' + LITERAL + r'\s*\)'),
    re.compile(r'\btranslate\(\s*"KIV"\s*,\s*' + LITERAL),
    re.compile(r'\bQT_TRANSLATE_NOOP\(\s*"KIV"\s*,\s*' + LITERAL),
]
PLACEHOLDER = re.compile(r'%[1-9]')
TAG = re.compile(r'</?([A-Za-z][A-Za-z0-9]*)\b[^>]*>')
ENTITY = re.compile(r'&[A-Za-z]+;|&#[0-9]+;')
SOURCE_SUFFIXES = {'.cpp', '.h'}


def unescape(text):
    return bytes(text, 'utf-8').decode('unicode_escape').encode('latin-1').decode('utf-8')


def source_keys(folders):
    keys = collections.defaultdict(set)
    for folder in folders:
        for path in pathlib.Path(folder).rglob('*'):
            if path.suffix not in SOURCE_SUFFIXES or '/tests/' in path.as_posix():
                continue
            text = path.read_text(encoding='utf-8', errors='replace')
            for call in KEY_CALLS:
                for match in call.finditer(text):
                    keys[unescape(match.group(1))].add(str(path))
    return keys


def read_catalogue(path):
    """{key: translation}, with the faults of the file's own form."""
    faults = []
    messages = {}
    contexts = ET.parse(path).getroot().findall('context')
    if [c.findtext('name') for c in contexts] != ['KIV']:
        faults.append(f'{path.name}: one context "KIV" expected')
    for context in contexts:
        for message in context.findall('message'):
            key = message.findtext('source') or ''
            if len(message.findall('source')) != 1 or len(message.findall('translation')) != 1:
                faults.append(f'{path.name}: the message of "{key}" holds more than one key')
            translation = message.find('translation')
            if key in messages:
                faults.append(f'{path.name}: "{key}" twice')
            if translation is None or translation.get('type') in ('unfinished', 'obsolete',
                                                                   'vanished'):
                faults.append(f'{path.name}: "{key}" is not finished')
            text = (translation.text or '') if translation is not None else ''
            if not text:
                faults.append(f'{path.name}: "{key}" has no text')
            if message.get('numerus') == 'yes':
                faults.append(f'{path.name}: "{key}" has plural forms')
            messages[key] = text
    return messages, faults


def marks(text):
    return (sorted(PLACEHOLDER.findall(text)), sorted(TAG.findall(text)),
            sorted(ENTITY.findall(text)))


def check(sources, english, same, files):
    faults = []
    catalogues = {}
    for path in files:
        messages, own = read_catalogue(path)
        faults += own
        catalogues[path.name] = messages
    reference = catalogues[english.name]
    for name, messages in catalogues.items():
        for key in sorted(set(sources) - set(messages)):
            faults.append(f'{name}: "{key}" missing (used in {sorted(sources[key])[0]})')
        for key in sorted(set(reference) - set(messages)):
            if key in sources:
                continue
            faults.append(f'{name}: "{key}" missing (in {english.name})')
        for key in sorted(set(messages) - set(reference)):
            faults.append(f'{name}: "{key}" is not in {english.name}')
        for key, text in messages.items():
            if key in reference and reference[key] and marks(text) != marks(reference[key]):
                faults.append(f'{name}: "{key}" changes the placeholders, tags or entities of '
                              f'"{reference[key]}": "{text}"')
        for key in same:
            if key in messages and key in reference and messages[key] != reference[key]:
                faults.append(f'{name}: "{key}" reads "{messages[key]}", not "{reference[key]}"')
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--sources', nargs='+', required=True)
    parser.add_argument('--english', required=True)
    parser.add_argument('--same', nargs='*', default=[])
    parser.add_argument('files', nargs='+')
    args = parser.parse_args()
    files = [pathlib.Path(f) for f in args.files]
    english = pathlib.Path(args.english)
    if english.name not in [f.name for f in files]:
        files.append(english)
    faults = check(source_keys(args.sources), english, args.same, files)
    for fault in faults:
        print(fault)
    print(f'{len(files)} files, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
