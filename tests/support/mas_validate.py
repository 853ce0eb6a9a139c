#!/usr/bin/env python3
"""Validates MAS documents against the pinned MAS schemas and a conformance bundle.

Usage: mas_validate.py SCHEMA_DIR BUNDLE DOCUMENT...
BUNDLE is a schema file relative to SCHEMA_DIR (MAS.json or conformance/class-B.json).
Every schema is loaded from SCHEMA_DIR by its $id; a reference to anything else is an error,
so nothing is ever fetched. Exit status 0 when every document is valid, 1 when one is not
(its first errors on standard error), 2 for a usage or schema problem.
"""
import json
import pathlib
import sys

import jsonschema


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    store = {}
    for path in sorted(root.rglob("*.json")):
        with open(path, encoding="utf-8") as f:
            schema = json.load(f)
        if isinstance(schema, dict) and "$id" in schema:
            store[schema["$id"]] = schema
    with open(root / argv[2], encoding="utf-8") as f:
        bundle = json.load(f)

    def refuse(uri):
        raise jsonschema.RefResolutionError(f"not among the pinned schemas: {uri}")

    resolver = jsonschema.RefResolver(
        base_uri=bundle["$id"], referrer=bundle, store=store,
        handlers={"http": refuse, "https": refuse, "file": refuse})
    cls = jsonschema.validators.validator_for(bundle)
    cls.check_schema(bundle)
    validator = cls(bundle, resolver=resolver)
    status = 0
    for name in argv[3:]:
        with open(name, encoding="utf-8") as f:
            document = json.load(f)
        errors = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
        if errors:
            status = 1
            for e in errors[:5]:
                where = "/".join(str(p) for p in e.absolute_path) or "(root)"
                print(f"{name}: {where}: {e.message[:300]}", file=sys.stderr)
        else:
            print(f"{name}: valid")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
