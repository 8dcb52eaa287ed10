"""Hunspell's dictionaries through libhunspell (Debian: libhunspell-1.7-0 with
hunspell-en-us and hunspell-ko, which scripts/install-deps.sh installs)."""

import ctypes
import ctypes.util
import os

EN_US = "/usr/share/hunspell/en_US"
KO = "/usr/share/hunspell/ko"


class Speller:
    """One dictionary: calling it with a word says whether Hunspell accepts
    it.  Answers are kept, since the tools ask about the same words often."""

    def __init__(self, base=EN_US, package="hunspell-en-us"):
        if not (os.path.exists(base + ".aff") and os.path.exists(base + ".dic")):
            raise OSError("%s.aff and .dic are missing (Debian package %s)" % (base, package))
        name = ctypes.util.find_library("hunspell-1.7") or "libhunspell-1.7.so.0"
        self.lib = ctypes.CDLL(name)
        self.lib.Hunspell_create.restype = ctypes.c_void_p
        self.lib.Hunspell_create.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.lib.Hunspell_spell.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        self.lib.Hunspell_destroy.argtypes = [ctypes.c_void_p]
        self.handle = self.lib.Hunspell_create((base + ".aff").encode(), (base + ".dic").encode())
        self.known = {}

    def __call__(self, word):
        if word not in self.known:
            self.known[word] = self.lib.Hunspell_spell(self.handle, word.encode("utf-8")) != 0
        return self.known[word]

    def close(self):
        if self.handle:
            self.lib.Hunspell_destroy(self.handle)
            self.handle = None
