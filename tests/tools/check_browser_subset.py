#!/usr/bin/env python3
"""Refuses the standard library pieces that the browser build's older libc++ lacks.

GCC's library has them all, so a desktop build never notices; this check runs in a second and
names the file and line. The compatibility header (src/platform/core/Compat.h) is the one place
that may name them, and so may a block under one of its feature tests (`#if !defined(
CITYSTRIKE_NO_FLOAT_TO_CHARS)`, `#if defined(__cpp_lib_bit_cast)`): there the library's own
version is used only where it exists. What a name alone cannot tell (a float handed to
to_chars through a template, say) the em++ syntax pass in scripts/check-browser-subset finds.

usage: check_browser_subset.py SOURCE_DIR
"""
import pathlib
import re
import sys

ALLOWED_FILES = {"src/platform/core/Compat.h"}
FOLDERS = ("src", "tests", "bench", "fuzz")

# (pattern, what it is, what to use instead)
# clang-format off
BANNED = [
    (r"#\s*include\s*<ranges>",          "<ranges>",                "the iterator algorithms of <algorithm>"),
    (r"\b(std::)?ranges::",              "std::ranges",             "the iterator algorithms (std::sort(v.begin(), v.end()))"),
    (r"\b(std::)?views::",               "std::views",              "a plain loop"),
    (r"#\s*include\s*<format>",          "<format>",                "std::to_string, snprintf or a stream"),
    (r"\bstd::(v)?format(_to)?\s*\(",    "std::format",             "std::to_string, snprintf or a stream"),
    (r"#\s*include\s*<source_location>", "<source_location>",       "__FILE__ and __LINE__"),
    (r"\bsource_location\b",             "std::source_location",    "__FILE__ and __LINE__"),
    (r"\bstd::bit_cast\b",               "std::bit_cast",           "cs::compat::bit_cast"),
]
# clang-format on

FLOAT_CALL = re.compile(r"\b(?:std::)?(to_chars|from_chars)\s*\(")
FEATURE_TEST = re.compile(r"CITYSTRIKE_NO_|__cpp_lib_|_LIBCPP_VERSION")


def blank_comments_and_strings(text):
    """The text with comments and literals replaced by spaces, line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def guarded_lines(lines):
    """Line numbers (from 1) inside a conditional block that tests a library feature."""
    guarded, stack = set(), []
    for number, line in enumerate(lines, 1):
        directive = line.strip()
        if re.match(r"#\s*if", directive):
            stack.append(bool(FEATURE_TEST.search(directive)))
        elif re.match(r"#\s*endif", directive):
            if stack:
                stack.pop()
        elif any(stack):
            guarded.add(number)
    return guarded


def call_arguments(text, start):
    """The top-level arguments of the call whose '(' is at `start`."""
    depth, args, current = 0, [], []
    for c in text[start:]:
        if c in "([{":
            depth += 1
            if depth == 1:
                continue
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return args
        elif c == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
            continue
        current.append(c)
    return args


def is_floating(expression, before):
    """Whether the value handed to to_chars or from_chars is a float or a double, as far as the
    file itself says."""
    if re.search(r"\b(float|double)\b", expression) or re.fullmatch(r"[-+]?\d*\.\d*(e[-+]?\d+)?f?", expression):
        return True
    name = re.fullmatch(r"[A-Za-z_]\w*", expression)
    if not name:
        return False
    declared = re.findall(r"\b(float|double|[A-Za-z_][\w:<>]*)\s*[&*]?\s+" + name.group(0) + r"\s*[;=,){\[]", before)
    return bool(declared) and declared[-1] in ("float", "double")


def problems(relative, text):
    """(line, message) for each banned use in one file."""
    if relative in ALLOWED_FILES:
        return []
    code = blank_comments_and_strings(text)
    lines = code.split("\n")
    guarded = guarded_lines(lines)
    found = []
    for number, line in enumerate(lines, 1):
        if number in guarded:
            continue
        for pattern, what, instead in BANNED:
            if re.search(pattern, line):
                found.append((number, f"{what} is not in the browser build's library; use {instead}"))
    offsets = [0]
    for line in lines:
        offsets.append(offsets[-1] + len(line) + 1)
    for m in FLOAT_CALL.finditer(code):
        number = next(i for i, start in enumerate(offsets) if start > m.start())
        if number in guarded:
            continue
        args = call_arguments(code, m.end() - 1)
        if len(args) >= 3 and is_floating(args[2], code[: m.start()]):
            instead = "cs::compat::shortest_text" if m.group(1) == "to_chars" else "cs::compat::parse_double"
            found.append((number, f"floating-point {m.group(1)} is not in the browser build's library; use {instead}"))
    return found


# Samples the check must refuse or let through: a broken checker fails before it scans.
# clang-format off
SELF_TEST = [
    ("std::ranges::sort(v);",                                       True),
    ("auto odd = v | std::views::filter(f);",                       True),
    ("#include <source_location>",                                  True),
    ("#include <ranges>",                                           True),
    ("auto s = std::format(\"{}\", 1);",                            True),
    ("auto u = std::bit_cast<unsigned>(f);",                        True),
    ("double d = 0; std::from_chars(a, b, d);",                     True),
    ("float f = 1; std::to_chars(a, b, f);",                        True),
    ("long long n = 0; std::from_chars(a, b, n);",                  False),
    ("int n = 0; std::to_chars(a, b, n);",                          False),
    ("// std::format and std::ranges::sort are not used here",     False),
    ("const char* t = \"std::bit_cast\";",                          False),
    ("auto u = cs::compat::bit_cast<unsigned>(f);",                 False),
    ("#if !defined(CITYSTRIKE_NO_FLOAT_TO_CHARS)\ndouble d = 0; std::to_chars(a, b, d);\n#endif", False),
    ("#if defined(__cpp_lib_bit_cast)\nx = std::bit_cast<T>(y);\n#else\nmemcpy(&x, &y, 4);\n#endif", False),
    ("#if defined(__cpp_lib_bit_cast)\n#endif\nx = std::bit_cast<T>(y);", True),
]
# clang-format on


def self_test():
    wrong = [(text, refuse) for text, refuse in SELF_TEST if bool(problems("sample.cpp", text)) != refuse]
    for text, refuse in wrong:
        print(f"check_browser_subset.py: the check {'let through' if refuse else 'refused'}: {text!r}")
    return not wrong


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1])
        return 2
    if not self_test():
        return 1
    root = pathlib.Path(sys.argv[1])
    failures = 0
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".hpp", ".cc") or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            for number, message in problems(relative, path.read_text(encoding="utf-8", errors="replace")):
                print(f"{relative}:{number}: {message}")
                failures += 1
    if failures:
        print(f"{failures} use(s) outside what the browser build's library has (docs/architecture.md, "
              "'The browser's C++ subset')")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
