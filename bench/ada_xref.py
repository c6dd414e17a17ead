#!/usr/bin/env python3
"""What the Ada benchmarks compute from our rows and the other tools' output.

  ada_xref.py units CTAGS-X XREF-OUT
      Recall of our packages and subprograms against Universal Ctags: the
      share of ctags's tags of kinds p, P, r and R (given as "file name" lines,
      `ctags -x --_xformat="%F %N"`) whose file holds one of our package or
      subprogram declarations (D rows of `ada_analyze -xref`) of that simple
      name, compared without case. Prints "found total recall%".

  ada_xref.py unknown XREF-OUT
      The distinct entities our relations name that the analysis could not
      resolve (R rows marked "unknown"), by long name and position.

  ada_xref.py clean FILES-LIST
      The files of the list that are clean of Ada 2012 syntax, with the units
      they with (see adaClean), one a line.

  ada_xref.py resolve ALI-LIST XREF-OUT FILES-LIST
      The compiler's cross-references (X lines of the .ali files listed)
      against our relations on the files listed: recall is the share of the
      compiler's read, modify and call references (r, m, s) at whose
      line:col we record a relation to that entity (its declaration,
      completion or body position, or a declaration of a generic that our
      target was copied from into an instance, as the compiler names an
      instance's entities by the generic's; an entity of a file outside the
      list, the predefined units our own standard files declare, by simple
      name; the compiler's positions in a file that starts with pragma
      Source_Reference are moved back to the file's own lines);
      resolved is the share of our name references (relations 100, 111, 112,
      122, 127-132, 139, 142, 144, 151, 158, 160-165 and 171) whose target
      is known and declared at a position of a file. Prints "refs hits
      recall% names known resolved% resolved-with-predefined%", the last
      counting also the known targets declared in no file (the predefined
      attributes of 'First, 'Val ...).

  ada_xref.py unresolved XREF-OUT FILES-LIST [TOP]
      Our name references on the files listed whose target is unknown,
      grouped by cause, largest groups first (TOP rows a table, default
      25): by construct (attribute designator, operator symbol, selected
      or simple name, a name inside a unit the analysis did not find;
      "(known,no-file)" added when the target is known but declared in no
      file, as the predefined attributes are) and
      relation; by construct and the EXP codes of the E rows at that line
      ("-" when none); by construct and the name's text, compared without
      case; and the files with the most. Prints "count share% group" rows.
  ada_xref.py misses ALI-LIST XREF-OUT FILES-LIST [EXAMPLES]
      The compiler's references of the recall that we miss, grouped by
      cause: "none" (no name relation of ours at that line:col: the name
      relations are those of resolve), "unknown" (only name relations to
      unresolved entities there), "homograph" (a name relation to another
      entity of the same simple name), "other" (to entities of other names:
      renamings, instances, wrong choices); then by the kind letter
      of the compiler's entity and by the referencing construct read from
      the source (see construct). Prints the groups, largest first, each
      with its count and up to EXAMPLES (default 3) positions.

  ada_xref.py expect ALI... FILES-LIST
      The compiler's r, m and s references in the files listed, written
      down as a fixture's expected rows: "file:line:col kind name
      declaration [completion and body positions...]" (base file names).

  ada_xref.py check FIXTURE-DIR XREF-OUT
      Our rows over a fixture (its "files", in the order given to the
      analysis) against its "expected" rows by the rule of resolve's
      recall; the rows listed in its "differs" file are known differences
      that must still differ, and an E row fails unless "errors" lists it
      ("file:line code text"; a listed one must still appear). Prints
      each failure; exit status 1 if any.
"""
import os
import re
import sys

# Declaration kinds of packages and subprograms: function spec, body, stub,
# subunit (19, 22-24), package (30-33) and procedure (38-41).
UNIT_KINDS = {19, 22, 23, 24, 30, 31, 32, 33, 38, 39, 40, 41}
# The relation from a declaration copied into an instance to the generic's
# declaration it was copied from.
INSTANCE_COPY = 116
NAME_RELATIONS = {100, 111, 112, 122, 127, 128, 129, 130, 131, 132, 139, 142, 144, 151, 158,
                  160, 161, 162, 163, 164, 165, 171}


def simple_name(long_name):
    """The last component of a dotted name; an operator symbol stays whole."""
    if long_name.endswith('"'):
        start = long_name.rfind('"', 0, len(long_name) - 1)
        return long_name[start:].lower()
    return long_name.rsplit(".", 1)[-1].lower()


def split_position(position):
    """file:line:col -> (base name of file, line, col)."""
    path, line, col = position.rsplit(":", 2)
    return os.path.basename(path), int(line), int(col)


def read_text(path, encoding="utf-8"):
    with open(path, encoding=encoding, errors="replace") as f:
        return f.read()


def read_lines(path):
    return [line.strip() for line in read_text(path).split("\n") if line.strip()]


def xref_rows(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] in ("D", "R", "E"):
                yield fields


def units(ctags_path, xref_path):
    ours = set()
    for row in xref_rows(xref_path):
        if row[0] == "D" and len(row) >= 4 and row[2].isdigit() and int(row[2]) in UNIT_KINDS:
            file = split_position(row[1])[0]
            ours.add((file, simple_name(row[3])))
    total = found = 0
    tags = set()
    with open(ctags_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\n").split(" ", 1)
            if len(parts) == 2:
                tags.add((os.path.basename(parts[0]), simple_name(parts[1])))
    for tag in tags:
        total += 1
        found += tag in ours
    print(found, total, "%.1f" % (100.0 * found / total if total else 0.0))


def unknown(xref_path):
    seen = set()
    for row in xref_rows(xref_path):
        if row[0] == "R" and len(row) >= 7 and row[6] == "unknown":
            seen.add((row[4], row[5]))
    print(len(seen))


# ---- Ada 2012 syntax and the clean subset ----

TOKEN = re.compile(r"""--[^\n]*|"(?:[^"\n]|"")*"|'.'(?!')|[A-Za-z_][A-Za-z0-9_]*|\d[\w.#]*|=>|\*\*|:=|/=|>=|<=|<<|>>|<>|\.\.|\S""")


def tokens(text):
    for m in TOKEN.finditer(text):
        t = m.group(0)
        if t.startswith("--"):
            continue
        yield t.lower() if t[0].isalpha() or t[0] == "_" else t


def ada2012(text):
    """True when the text uses syntax that Ada 2005 does not have: aspect
    specifications, conditional, case, quantified and raise expressions,
    expression functions, or Ada 2022's brackets and target name."""
    depth = 0
    prev = ";"
    statement = []  # the tokens of the current declaration or statement
    toks = list(tokens(text))
    for i, t in enumerate(toks):
        nxt = toks[i + 1] if i + 1 < len(toks) else ""
        if t == "(":
            depth += 1
            if nxt in ("if", "case", "for", "raise", "declare"):
                return True
        elif t == ")":
            depth = max(0, depth - 1)
        elif t in ("[", "@"):
            return True
        elif t == "with" and depth == 0:
            if prev not in (";", "generic", "limited", "private", "is", "begin") and \
                    nxt not in ("record", "private", "null"):
                return True
        elif t == "is" and nxt == "(" and depth == 0 and statement and \
                ("function" in statement[:3] and "return" in statement):
            return True
        statement.append(t)
        if t == ";" and depth == 0:
            statement = []
        prev = t
    return False


WITH = re.compile(r"(?:^|;)\s*(?:limited\s+)?(?:private\s+)?with\s+([\w.\s,]+?);", re.I)
# A unit's head follows the start, a semicolon or the word generic, so that
# the formal packages and subprograms of a generic (with package P is new
# ...) are not taken for it.
UNIT = re.compile(r"(?:^|;|\bgeneric\b)\s*(?:private\s+)?(?:generic\s+)?(?:separate\s*\(\s*([\w.]+)\s*\)\s*)?"
                  r"(?:package\s+body|package|procedure|function|task\s+body|protected\s+body)\s+([\w.]+)",
                  re.I | re.S)
COMMENT = re.compile(r"--[^\n]*")


def unit_of(text):
    """The library unit a file belongs to (a subunit: its parent's), lower case."""
    m = UNIT.search(text)
    if not m:
        return None
    return (m.group(1) or m.group(2)).lower()


def ada_clean(files):
    """The files that, with the units they with (and their parents), use no
    Ada 2012 syntax; units outside the list count as clean."""
    info = {}
    by_unit = {}
    for path in files:
        text = COMMENT.sub("", read_text(path, "latin-1"))
        withed = set()
        for m in WITH.finditer(text):
            for n in m.group(1).split(","):
                parts = n.strip().lower().split(".")
                for k in range(1, len(parts) + 1):
                    withed.add(".".join(parts[:k]))
        unit = unit_of(text)
        if unit:
            parts = unit.split(".")
            for k in range(1, len(parts)):
                withed.add(".".join(parts[:k]))
            by_unit.setdefault(unit, []).append(path)
        info[path] = (ada2012(text), withed)
    dirty_units = {u for u, paths in by_unit.items() if any(info[p][0] for p in paths)}
    # A unit is dirty when one of its files is or when a unit it withs is.
    changed = True
    deps = {u: set().union(*(info[p][1] for p in paths)) for u, paths in by_unit.items()}
    while changed:
        changed = False
        for u, ws in deps.items():
            if u not in dirty_units and ws & dirty_units:
                dirty_units.add(u)
                changed = True
    clean = []
    for path in files:
        dirty, withed = info[path]
        unit = unit_of(COMMENT.sub("", read_text(path, "latin-1")))
        if not dirty and not (withed & dirty_units) and unit not in dirty_units:
            clean.append(path)
    return clean


# ---- the compiler's cross-references ----

REF = re.compile(r"(?:(\d+)\|)?(\d+)([a-zA-Z<>=^*+\-])(\d+)")
ENTITY = re.compile(r"(\d+)([a-zA-Z+*])(\d+)([ *+])((?:\"[^\"]*\")|[\w']+)")


def strip_brackets(text):
    """Drops the [..], {..}, <..> and (..) parts of an entity line (their
    nesting is one level deep with file|line forms inside)."""
    out, depth = [], 0
    for ch in text:
        if ch in "[{<(":
            depth += 1
        elif ch in "]}>)":
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def read_ali(path, entities, refs, kinds=False):
    """Adds the entities of one .ali file to entities (key (file, line, col)
    -> [name, set of positions]) and its r/m/s references to refs (set of
    (file, line, col, key), with the reference's kind letter last when
    kinds is set)."""
    deps = []
    # A source whose first line is pragma Source_Reference (N, ...) has its
    # positions counted from N on its second line (the D line ends "N:file");
    # they are moved back to the file's own lines.
    shift = {}
    lines = read_text(path, "latin-1").split("\n")
    # Continuation lines (". refs") belong to the line before.
    joined = []
    for line in lines:
        if line.startswith(". ") and joined:
            joined[-1] += " " + line[2:]
        else:
            joined.append(line)
    xfile = None
    for line in joined:
        if line.startswith("D "):
            fields = line.split()
            deps.append(fields[1])
            mapped = re.fullmatch(r"(\d+):\S+", fields[-1])
            if mapped and len(fields) > 5:
                shift[fields[1]] = 2 - int(mapped.group(1))
            continue
        if line.startswith("X "):
            parts = line.split()
            xfile = deps[int(parts[1]) - 1] if int(parts[1]) - 1 < len(deps) else parts[2]
            continue
        if xfile is None or not line or not line[0].isdigit():
            continue
        m = ENTITY.match(line)
        if not m:
            continue
        key = (xfile, int(m.group(1)) + shift.get(xfile, 0), int(m.group(3)))
        KINDS.setdefault(key, m.group(2))
        name = m.group(5).lower()
        entry = entities.setdefault(key, [name, {key}])
        rest = strip_brackets(line[m.end():])
        current = xfile
        for r in rest.split():
            rm = REF.fullmatch(r)
            if not rm:
                continue
            if rm.group(1):
                index = int(rm.group(1)) - 1
                current = deps[index] if index < len(deps) else current
            position = (current, int(rm.group(2)) + shift.get(current, 0), int(rm.group(4)))
            kind = rm.group(3)
            if kind in "bc":
                entry[1].add(position)
            elif kind in "rms":
                refs.add(position + (key, kind) if kinds else position + (key,))


def relations_at(xref_path):
    """Our relations by the position they are recorded at: (file, line, col)
    -> [(target positions (the target and the declarations it was copied
    from) or None, target's simple name, known name reference, name
    reference, target's long name)]. Counts our name references on the way:
    returns (relations, names, known, known_nowhere), the last the known
    targets declared in no file (the predefined attributes)."""
    ours = {}
    origins = {}
    names = known = known_nowhere = 0
    for row in xref_rows(xref_path):
        if row[0] != "R" or len(row) < 7:
            continue
        relation = int(row[1])
        if relation == INSTANCE_COPY and row[5] != "-":
            origins[(row[3].lower(), split_position(row[2]))] = (row[4].lower(), split_position(row[5]))
        if relation in NAME_RELATIONS:
            names += 1
            known += row[4] != "-" and row[5] != "-" and row[6] == "known"
            known_nowhere += row[4] != "-" and row[5] == "-" and row[6] == "known"
        where = split_position(row[2])
        if where[1] == 0:
            continue
        target = split_position(row[5]) if row[5] != "-" else None
        ours.setdefault(where, []).append((target, simple_name(row[4]) if row[4] != "-" else "",
                                           relation in NAME_RELATIONS and row[6] == "known",
                                           relation in NAME_RELATIONS, row[4].lower()))
    # The compiler names the entities of an instance by the generic's
    # declarations: a target copied into an instance also stands for the
    # declarations it was copied from.
    for entries in ours.values():
        for i, (target, target_name, known_, naming, long_name) in enumerate(entries):
            if target is None:
                continue
            chain = [target]
            step = (long_name, target)
            while step in origins and len(chain) < 8:
                step = origins[step]
                chain.append(step[1])
            entries[i] = (chain, target_name, known_, naming, long_name)
    return ours, names, known, known_nowhere


def compare(ali_list, xref_path, files_list):
    """The compiler's entities and references and our relations by position:
    (analysed base names, entities, refs, ours, names, known)."""
    analysed = {os.path.basename(l) for l in read_lines(files_list)}
    entities, refs = {}, set()
    for ali in read_lines(ali_list):
        read_ali(ali, entities, refs)
    ours, names, known, known_nowhere = relations_at(xref_path)
    return analysed, entities, refs, ours, names, known, known_nowhere


def agrees(ours, where, name, positions, outside):
    """True when one of our relations at where names the entity: its target
    is one of the entity's positions, or, for an entity of a file outside
    the analysed ones, its simple name is the entity's. The compiler places
    an operator symbol ("+") one column past its opening quote, where we
    place the quote: for those both columns count."""
    places = [where]
    if name.startswith('"'):
        places.append((where[0], where[1], where[2] - 1))
        positions = set(positions) | {(f, l, c - 1) for f, l, c in positions}
    for place in places:
        for targets, target_name, _, _, _ in ours.get(place, ()):
            if (targets and any(t in positions for t in targets)) or (outside and target_name == name):
                return True
    return False


def is_hit(entities, analysed, ours, ref):
    file, line, col, key = ref
    name, positions = entities[key]
    return agrees(ours, (file, line, col), name, positions, key[0] not in analysed)


def resolve(ali_list, xref_path, files_list):
    analysed, entities, refs, ours, names, known, known_nowhere = compare(ali_list, xref_path, files_list)
    total = hits = 0
    for ref in refs:
        if ref[0] not in analysed:
            continue
        total += 1
        hits += is_hit(entities, analysed, ours, ref)
    print(total, hits, "%.1f" % (100.0 * hits / total if total else 0.0),
          names, known, "%.1f" % (100.0 * known / names if names else 0.0),
          "%.1f" % (100.0 * (known + known_nowhere) / names if names else 0.0))


# ---- our unresolved name references by cause ----

NOT_FOUND = re.compile(r"Library Unit not found - ([\w.]+)")


def source_lines(path, cache):
    if path not in cache:
        try:
            cache[path] = read_text(path, "latin-1").split("\n")
        except OSError:
            cache[path] = []
    return cache[path]


def unresolved_construct(name, text_before, missing):
    """The kind of construct of an unresolved name: the text before its
    position tells attributes ('First) and the name itself operators,
    selected names and the names within units that were not found."""
    lowered = name.lower()
    if text_before.rstrip().endswith("'"):
        return "attribute"
    if name.startswith('"'):
        return "operator"
    parts = lowered.split(".")
    if any(".".join(parts[:k]) in missing for k in range(1, len(parts) + 1)):
        return "missing-unit"
    return "selected" if len(parts) > 1 else "simple"


def unresolved(xref_path, files_list, top=25):
    import collections
    analysed = {os.path.abspath(l) for l in read_lines(files_list)}
    errors = collections.defaultdict(set)
    missing = set()
    rows = []
    for row in xref_rows(xref_path):
        if row[0] == "E" and len(row) >= 4:
            errors[row[1]].add(row[2])
            for m in NOT_FOUND.finditer(row[3]):
                missing.add(m.group(1).lower())
        elif row[0] == "R" and len(row) >= 7 and int(row[1]) in NAME_RELATIONS:
            if not (row[4] != "-" and row[5] != "-" and row[6] == "known"):
                rows.append(row)
    cache = {}
    groups = {key: collections.Counter() for key in ("relation", "error", "name", "file")}
    total = 0
    for row in rows:
        path, line, col = row[2].rsplit(":", 2)
        if os.path.abspath(path) not in analysed:
            continue
        total += 1
        lines = source_lines(path, cache)
        line, col = int(line), int(col)
        before = lines[line - 1][:max(col - 1, 0)] if 0 < line <= len(lines) else ""
        kind = unresolved_construct(row[4], before, missing)
        if row[6] == "known":
            kind += "(known,no-file)"
        codes = ",".join(sorted(errors.get("%s:%d" % (path, line), ()))) or "-"
        groups["relation"][(kind, "R" + row[1])] += 1
        groups["error"][(kind, "E" + codes)] += 1
        groups["name"][(kind, row[4].lower())] += 1
        groups["file"][(os.path.basename(path),)] += 1
    print("unresolved name references:", total)
    for key in ("relation", "error", "name", "file"):
        print("-- by", key)
        for group, count in groups[key].most_common(top):
            print("%6d %5.1f%% %s" % (count, 100.0 * count / total if total else 0.0, " ".join(group)))
IDENT = re.compile(r'"[^"]*"|[A-Za-z][A-Za-z0-9_]*')


def construct(text_line, col):
    """What the name at column col (from 1) of a source line is part of,
    read from the characters around it: "selector" (after a dot), "named"
    (before =>), "attribute" (before a tick), "call/index" (before an
    opening parenthesis), "prefix" (before a dot), "operator" (an operator
    symbol as a name or an operator in an expression), else "name"; a
    "with"/"use" clause, "end" name or a "pragma" argument is named for it."""
    start = col - 1
    m = IDENT.match(text_line, start)
    if not m:
        return "operator"
    if text_line[start] == '"':
        return "operator"
    before = text_line[:start].rstrip()
    after = text_line[m.end():].lstrip()
    head = before.lower().split()
    first = head[0] if head else ""
    if first in ("with", "use", "pragma", "end"):
        return first
    if first == "separate":
        return "separate"
    if before.endswith("."):
        return "selector"
    if after.startswith("=>"):
        return "named"
    if after.startswith("'") and not after.startswith("'('"):
        return "attribute"
    if after.startswith("("):
        return "call/index"
    if after.startswith(".") and not after.startswith(".."):
        return "prefix"
    return "name"


def misses(ali_list, xref_path, files_list, examples=3):
    analysed, entities, refs, ours, _, _, _ = compare(ali_list, xref_path, files_list)
    paths = {os.path.basename(l): l for l in read_lines(files_list)}
    texts = {}
    names_at = {}
    for key, (name, positions) in entities.items():
        for position in positions:
            names_at.setdefault(position, name)
    groups = {}
    for ref in sorted(refs):
        file, line, col, key = ref
        if file not in analysed or is_hit(entities, analysed, ours, ref):
            continue
        name = entities[key][0]
        found = [(target_name, known) for _, target_name, known, naming, _ in ours.get((file, line, col), ())
                 if naming]
        if not found:
            cause = "none"
        elif not any(known for _, known in found):
            cause = "unknown"
        elif any(known and target_name == name for target_name, known in found):
            cause = "homograph"
        else:
            cause = "other"
        if file not in texts:
            texts[file] = read_text(paths[file], "latin-1").split("\n")
        lines = texts[file]
        text_line = lines[line - 1] if line - 1 < len(lines) else ""
        kind = key_kind(key)
        group = groups.setdefault((cause, kind, construct(text_line, col)), [])
        group.append("%s:%d:%d %s%s" % (file, line, col, name,
                                        "" if cause == "none" else " -> " + ",".join(
                                            sorted({t for t, k in found if k}) or ["?"])))
    total = sum(len(g) for g in groups.values())
    by_cause = {}
    for (cause, _, _), g in groups.items():
        by_cause[cause] = by_cause.get(cause, 0) + len(g)
    print("missed", total, " ".join("%s %d" % c for c in sorted(by_cause.items(), key=lambda c: (-c[1], c[0]))))
    for (cause, kind, how), g in sorted(groups.items(), key=lambda item: (-len(item[1]), item[0])):
        print("%6d  %-9s %s  %-10s  %s" % (len(g), cause, kind, how, "; ".join(g[:examples])))


# ---- fixtures: the compiler's references written down once ----

def position_text(position):
    return "%s:%d:%d" % position


def expect(ali_paths, files):
    """The compiler's r, m and s references in the files named, one row a
    reference: "where kind name declaration [completions and bodies...]",
    in the order of file, line and column."""
    analysed = {os.path.basename(f) for f in files}
    entities, refs = {}, set()
    for ali in ali_paths:
        read_ali(ali, entities, refs, kinds=True)
    rows = []
    for file, line, col, key, kind in refs:
        if file not in analysed:
            continue
        name, positions = entities[key]
        others = sorted(p for p in positions if p != key)
        rows.append(((file, line, col), kind, name, key, others))
    rows.sort(key=lambda r: (r[0], r[3]))
    for where, kind, name, key, others in rows:
        print(" ".join([position_text(where), kind, name, position_text(key)] + [position_text(p) for p in others]))


def parse_expected(path):
    """The rows of an expected-references file: (where, kind, name,
    [declaration, completions...], text); '#' starts a comment line."""
    rows = []
    if not os.path.exists(path):
        return rows
    for line in read_lines(path):
        if line.startswith("#"):
            continue
        fields = line.split()
        rows.append((split_position(fields[0]), fields[1], fields[2],
                     [split_position(f) for f in fields[3:]], " ".join(fields)))
    return rows


def check(fixture, xref_path):
    """Our -xref rows against a fixture's "expected" references (see
    expect): every row must agree (agrees) unless it is listed in the
    fixture's "differs" file as a known difference, which must still
    differ; no E row of the fixture's files may appear unless its position,
    action code and text are listed in "errors" (known errors, which must
    still appear). Prints each failure; returns their number."""
    files = read_lines(os.path.join(fixture, "files"))
    analysed = {os.path.basename(f) for f in files}
    expected = parse_expected(os.path.join(fixture, "expected"))
    differs = {row[4] for row in parse_expected(os.path.join(fixture, "differs"))}
    errors_path = os.path.join(fixture, "errors")
    allowed = set()
    if os.path.exists(errors_path):
        allowed = {line for line in read_lines(errors_path) if not line.startswith("#")}
    ours = relations_at(xref_path)[0]
    failures = 0
    seen = set()
    texts = {row[4] for row in expected}
    for text in sorted(differs - texts):
        print("known difference not among the expected rows:", text)
        failures += 1
    for where, kind, name, positions, text in expected:
        outside = positions[0][0] not in analysed
        found = agrees(ours, where, name, set(positions), outside)
        if text in differs and found:
            print("now agrees with the compiler (drop it from differs):", text)
            failures += 1
        elif text not in differs and not found:
            print("no relation to the entity:", text, "| ours:", ours.get(where, []))
            failures += 1
    for row in xref_rows(xref_path):
        if row[0] == "E" and len(row) >= 4 and split_position(row[1] + ":0")[0] in analysed:
            key = "%s %s %s" % (os.path.basename(row[1]), row[2], row[3].strip())
            if key not in allowed:
                print("error row:", "\t".join(row))
                failures += 1
            seen.add(key)
    for key in sorted(allowed - seen):
        print("known error row no longer given (drop it from errors):", key)
        failures += 1
    return failures


KINDS = {}


def key_kind(key):
    return KINDS.get(key, "?")


def main(argv):
    if len(argv) == 4 and argv[1] == "units":
        units(argv[2], argv[3])
    elif len(argv) == 3 and argv[1] == "unknown":
        unknown(argv[2])
    elif len(argv) in (4, 5) and argv[1] == "unresolved":
        unresolved(argv[2], argv[3], int(argv[4]) if len(argv) == 5 else 25)
    elif len(argv) == 3 and argv[1] == "clean":
        files = read_lines(argv[2])
        for path in ada_clean(files):
            print(path)
    elif len(argv) == 5 and argv[1] == "resolve":
        resolve(argv[2], argv[3], argv[4])
    elif len(argv) >= 4 and argv[1] == "expect":
        expect(argv[2:-1], read_lines(argv[-1]))
    elif len(argv) == 4 and argv[1] == "check":
        return 1 if check(argv[2], argv[3]) else 0
    elif len(argv) in (5, 6) and argv[1] == "misses":
        misses(argv[2], argv[3], argv[4], int(argv[5]) if len(argv) == 6 else 3)
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
