#!/usr/bin/env python3
"""Prints a deb822 sources list of source packages ("deb-src") for the Debian archives that this
machine's own apt sources name: the same mirrors, suites, components and keys, for this release's
suites only (so a third-party repository, which has no sources of ours, is left out)."""
import glob
import sys


def release_codename():
    with open("/etc/os-release", encoding="utf-8") as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            if key == "VERSION_CODENAME":
                return value.strip('"')
    sys.exit("debian-sources: no VERSION_CODENAME in /etc/os-release")


def deb822_stanzas(path):
    stanza, key = {}, None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("#"):
                continue
            if not line.strip():
                if stanza:
                    yield stanza
                stanza, key = {}, None
            elif line[0] in " \t" and key:
                stanza[key] += "\n" + line  # kept as written: an inline key spans lines
            else:
                key, _, value = line.partition(":")
                key = key.strip().lower()
                stanza[key] = value.strip()
    if stanza:
        yield stanza


def one_line_entries(path):
    with open(path, encoding="utf-8") as f:
        for raw in f:
            words = raw.split("#", 1)[0].split()
            if len(words) < 3 or words[0] != "deb":
                continue
            options = {}
            if words[1].startswith("["):
                while words and not words[1].endswith("]"):
                    words[1:3] = [words[1] + " " + words[2]]
                for opt in words[1].strip("[]").split():
                    k, _, v = opt.partition("=")
                    options[k.lower()] = v
                del words[1]
            yield {"types": "deb", "uris": words[1], "suites": words[2],
                   "components": " ".join(words[3:]), "signed-by": options.get("signed-by", "")}


def main():
    codename = release_codename()
    ours = {codename, codename + "-updates", codename + "-security"}
    entries = []
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            entries += list(one_line_entries(path))
        except FileNotFoundError:
            pass
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        entries += [s for s in deb822_stanzas(path) if s.get("enabled", "yes").lower() != "no"]
    printed = set()
    for entry in entries:
        if "deb" not in entry.get("types", "").split():
            continue
        suites = [s for s in entry.get("suites", "").split() if s in ours]
        components = entry.get("components", "").split()
        if not suites or "main" not in components:
            continue
        key = (entry["uris"], tuple(suites))
        if key in printed:
            continue
        printed.add(key)
        print("Types: deb-src")
        print("URIs: " + entry["uris"])
        print("Suites: " + " ".join(suites))
        print("Components: main")
        if entry.get("signed-by"):
            print("Signed-By: " + entry["signed-by"])
        print()
    if not printed:
        sys.exit("debian-sources: the apt sources name no Debian archive for " + codename)


main()
