"""The JSON report validated against the schema it ships with, on the sample
log (its figures known), cut to a range, and on a large random log (the
summary's totals are the sums over the runs, uptime + downtime is the span)."""
import datetime
import json
import os
import random
import sys

import jsonschema

from report_sample import SAMPLE, T, run_report, temporary_directory, write_log


def report(program, faketime, arguments, records, zone="UTC"):
    with temporary_directory() as directory:
        write_log(directory, records)
        return json.loads(run_report(program, faketime, ["--json"] + arguments, directory,
                                     zone=zone))


def seconds(iso):
    return int(datetime.datetime.fromisoformat(iso).timestamp())


def check_sample(program, faketime, validator):
    document = report(program, faketime, ["--list"], SAMPLE)
    validator.validate(document)
    summary = document["summary"]
    assert summary["span_start"] == "2000-01-01T01:00:00+00:00", summary
    assert summary["span_end"] == "2000-01-10T12:00:00+00:00", summary
    assert (summary["boots"], summary["shutdowns"], summary["crashes"]) == (4, 2, 1), summary
    assert summary["running"] and summary["running_seconds"] == 43200, summary
    assert [chart["title"] for chart in document["charts"]] == [
        "hours per day (1 week)", "hours per day (1 year)", "shutdown reasons",
        "minutes per hour (1 day)", "average runtime", "endless day", "endless week",
        "endless month", "crashes per kernel"]
    hour = document["charts"][3]
    assert hour["unit"] == "seconds per day" and hour["display"] == "m:ss per day", hour
    assert hour["columns"][0] == {"caption": "00", "value": 7800, "divisor": 10,
                                  "quantity": 780, "label": "13:00"}, hour["columns"][0]
    assert document["charts"][5]["columns"][9]["date"] == "2000-01-10"
    # No boot facts: the four boots, one crash, are of no known release.
    kernels = document["charts"][8]
    assert kernels["columns"] == [{"caption": "unknown", "value": 1, "divisor": 1,
                                   "quantity": 1, "label": "1", "boots": 4,
                                   "first_boot": "2000-01-01T01:00:00+00:00",
                                   "last_boot": "2000-01-10T00:00:00+00:00"}], kernels
    assert document["runs"][1] == {"start": "2000-01-02T00:00:00+00:00",
                                   "end": "2000-01-02T00:10:00+00:00",
                                   "duration_seconds": 600, "end_kind": "crash"}
    assert document["runs"][3] == {"start": "2000-01-10T00:00:00+00:00", "end": None,
                                   "duration_seconds": 43200, "end_kind": "running"}
    assert "runs" not in report(program, faketime, [], SAMPLE)


def check_range(program, faketime, validator):
    # From 00:05 on the 2nd to 00:30 on the 4th: the crash run is cut at its
    # start, the run of the 4th runs at the range's end.
    document = report(program, faketime, ["--list", "--since", "2000-01-02T00:05",
                                          "--until", "2000-01-04T00:30"], SAMPLE)
    validator.validate(document)
    summary = document["summary"]
    assert summary["span_start"] == "2000-01-02T00:05:00+00:00", summary
    assert summary["span_end"] == "2000-01-04T00:30:00+00:00", summary
    assert summary["uptime_seconds"] == 300 + 1800, summary
    assert summary["uptime_seconds"] + summary["downtime_seconds"] == summary["span_seconds"]
    assert [(run["start"], run["end"], run["duration_seconds"], run["end_kind"])
            for run in document["runs"]] == [
        ("2000-01-02T00:05:00+00:00", "2000-01-02T00:10:00+00:00", 300, "crash"),
        ("2000-01-04T00:00:00+00:00", None, 1800, "running")], document["runs"]
    # The day timeline of the range ends with the range.
    days = [column["date"] for column in document["charts"][5]["columns"]]
    assert days == ["2000-01-02", "2000-01-03", "2000-01-04"], days


def check_no_crash(program, faketime, validator):
    # Only clean shutdowns: no last crash, and the schema allows no time
    # for it, not even 1970.
    document = report(program, faketime, [], SAMPLE[:2] + SAMPLE[4:])
    validator.validate(document)
    assert document["summary"]["crashes"] == 0, document["summary"]
    assert document["summary"]["last_crash"] is None, document["summary"]
    document["summary"]["last_crash"] = "1970-01-01T00:00:00+00:00"
    assert not validator.is_valid(document)
    crashed = report(program, faketime, [], SAMPLE)
    crashed["summary"]["last_crash"] = None
    assert not validator.is_valid(crashed)


def random_log(count):
    """count finished runs ending two hours before the running one, which
    starts on the present's day."""
    generator = random.Random(1999)
    records = []
    at = 0
    for _ in range(count):
        at += generator.randint(60, 200000)
        records.append((at, 0))
        at += generator.randint(0, 400000)
        records.append((at, generator.choice([1, 1, 1, 2])))
    shift = T + 9 * 86400 - 7200 - at
    return [(time + shift, kind) for time, kind in records] + [(T + 9 * 86400, 0)]


def check_totals(document):
    summary, runs = document["summary"], document["runs"]
    assert summary["boots"] == len(runs), (summary["boots"], len(runs))
    for kind, total in (("shutdown", "shutdowns"), ("crash", "crashes")):
        assert summary[total] == sum(run["end_kind"] == kind for run in runs), total
    assert summary["uptime_seconds"] == sum(run["duration_seconds"] for run in runs)
    assert summary["uptime_seconds"] + summary["downtime_seconds"] == summary["span_seconds"]
    assert summary["span_seconds"] == seconds(summary["span_end"]) - seconds(summary["span_start"])
    assert abs(summary["uptime_percent"] + summary["downtime_percent"] - 100) < 1e-9
    assert summary["longest_run_seconds"] == max(run["duration_seconds"] for run in runs)
    for run in runs:
        if run["end"] is not None:
            assert seconds(run["end"]) - seconds(run["start"]) == run["duration_seconds"], run
    for chart in document["charts"]:
        for column in chart["columns"]:
            assert column["quantity"] == column["value"] // column["divisor"], column


def check_large(program, faketime, validator):
    records = random_log(3000)
    whole = report(program, faketime, ["--list"], records, zone="Europe/Berlin")
    validator.validate(whole)
    check_totals(whole)
    part = report(program, faketime, ["--list", "--since", "1999-06-01", "--until",
                                      "1999-12-31"], records, zone="Europe/Berlin")
    validator.validate(part)
    check_totals(part)
    assert part["summary"]["span_start"] == "1999-06-01T00:00:00+02:00", part["summary"]
    assert part["summary"]["span_end"] == "2000-01-01T00:00:00+01:00", part["summary"]
    print("json: %d runs, %d in the range" % (len(whole["runs"]), len(part["runs"])))


def check_facts_and_damage(program, faketime, validator):
    """The sample with boot facts beside it and one entry the repair marked
    (a start inserted before a stray shutdown) validates too."""
    with temporary_directory() as directory:
        path = write_log(directory, SAMPLE[:2] + [(T + 9000, 0), (T + 9000, 1)] + SAMPLE[2:])
        with open(path, "r+b") as log:
            log.seek(2 * 8 + 5)
            log.write(b"R")
        with open(os.path.join(directory, "Uptraq.facts"), "w", encoding="utf-8") as facts:
            facts.write(json.dumps({"boot": SAMPLE[0][0], "boot_id": "b-1",
                                    "kernel": "6.1.0-\u00e9"}) + "\n")
            facts.write(json.dumps({"boot": SAMPLE[0][0], "asleep": SAMPLE[0][0] + 60,
                                    "awake": SAMPLE[0][0] + 120}) + "\n")
        document = json.loads(run_report(program, faketime,
                                         ["--json", "--list", "--kernels", "--awake"], directory))
    validator.validate(document)
    assert document["awake_only"] is True
    document["awake_only"] = False
    assert not validator.is_valid(document)
    document["awake_only"] = True
    runs = document["runs"]
    assert runs[0]["asleep_seconds"] == 60 and runs[0]["kernel"] == "6.1.0-\u00e9", runs[0]
    assert runs[1]["end_kind"] == "damaged", runs[1]
    assert runs[2]["kernel"] is None and runs[2]["asleep_seconds"] == 0, runs[2]
    assert document["summary"]["asleep_seconds"] == 60, document["summary"]
    assert [row["kernel"] for row in document["kernels"]] == ["6.1.0-\u00e9", None], document


def check_peer_questions(program, faketime, validator):
    """--top, --at, --newest and --last on the sample: the running run of
    12 h is the longest; at 00:05 on the 2nd the crash run runs. Without
    boot facts --awake changes nothing and says nothing."""
    document = report(program, faketime, ["--top", "2", "--at", "2000-01-02T00:05", "--awake",
                                          "--list", "--newest", "--last", "2"], SAMPLE)
    validator.validate(document)
    top = document["top"]
    assert [(run["rank"], run["duration_seconds"], run["running"]) for run in top["runs"]] == [
        (1, 43200, True), (2, 5400, False)], top
    assert top["ranked"] == 4 and top["running"] == {"rank": 1, "seconds_to_next_place": 0}, top
    at = document["at"]
    assert (at["state"], at["since"], at["until"]) == (
        "running", "2000-01-02T00:00:00+00:00", "2000-01-02T00:10:00+00:00"), at
    assert at["run"]["end_kind"] == "crash", at
    assert "awake_only" not in document
    assert [run["start"] for run in document["runs"]] == [
        "2000-01-10T00:00:00+00:00", "2000-01-04T00:00:00+00:00"], document["runs"]
    off = report(program, faketime, ["--at", "2000-01-03"], SAMPLE)
    validator.validate(off)
    assert (off["at"]["state"], off["at"]["run"]) == ("off", None), off["at"]
    assert "top" not in off


def main(program, faketime, schema_path):
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    check_sample(program, faketime, validator)
    check_range(program, faketime, validator)
    check_no_crash(program, faketime, validator)
    check_large(program, faketime, validator)
    check_facts_and_damage(program, faketime, validator)
    check_peer_questions(program, faketime, validator)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
