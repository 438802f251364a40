"""What a test script found wrong, kept while it goes on checking, and its end by it: each
failure on a line of its own and exit code 1, or what held."""
import sys

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def finish(who, what_held):
    for failure in failures:
        print(f"{who}:", failure)
    if failures:
        sys.exit(1)
    print(f"{who}: {what_held}")
