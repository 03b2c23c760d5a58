"""The --metrics output read by the Prometheus client's own text parser:
each family with its type and help, values as the log has them, and an empty
log without any timestamp."""
import json
import os
import sys

from prometheus_client.parser import text_string_to_metric_families

from report_sample import SAMPLE, T, run_report, temporary_directory, write_log


def families(text):
    assert text.endswith("\n"), "the last line ends with a newline"
    found = {}
    for family in text_string_to_metric_families(text):
        assert family.documentation, family.name
        found[family.name] = (family.type, [(s.name, s.value, s.timestamp) for s in family.samples])
    return found


def main(program, faketime):
    # The running run started 2000-01-10 00:00:00; the clock stands at 12:00:00,
    # and the last heartbeat was half a minute ago.
    running_start = T + 9 * 86400
    heartbeat = running_start + 43200 - 30
    with temporary_directory() as directory:
        path = write_log(directory, SAMPLE)
        os.utime(path, (heartbeat, heartbeat))
        sample = families(run_report(program, faketime, ["--metrics"], directory))
    with temporary_directory() as directory:
        empty = families(run_report(program, faketime, ["--metrics"], directory))

    expected = {
        "uptraq_log_boots": ("gauge", [("uptraq_log_boots", 4, None)]),
        "uptraq_log_shutdowns": ("gauge", [("uptraq_log_shutdowns", 2, None)]),
        "uptraq_log_crashes": ("gauge", [("uptraq_log_crashes", 1, None)]),
        "uptraq_log_run_seconds": (
            "gauge", [("uptraq_log_run_seconds", 3600 + 600 + 5400, None)]),
        "uptraq_boot_timestamp_seconds": (
            "gauge", [("uptraq_boot_timestamp_seconds", running_start, None)]),
        "uptraq_last_crash_timestamp_seconds": (
            "gauge", [("uptraq_last_crash_timestamp_seconds", T + 86400 + 600, None)]),
        "uptraq_first_record_timestamp_seconds": (
            "gauge", [("uptraq_first_record_timestamp_seconds", T + 3600, None)]),
        # Rounded down to 5 minutes.
        "uptraq_heartbeat_timestamp_seconds": (
            "gauge", [("uptraq_heartbeat_timestamp_seconds", heartbeat - 270, None)]),
    }
    assert {name: sample.get(name) for name in expected} == expected, sample
    # The windows' figures, tested with uptraq-metrics; here their families.
    for name in ("uptraq_previous_boot_crashed", "uptraq_recent_crashes", "uptraq_recent_shutdowns",
                 "uptraq_recent_uptime_seconds", "uptraq_recent_uptime_ratio", "uptraq_build_info"):
        assert sample[name][0] == "gauge" and sample[name][1], (name, sample)

    assert empty["uptraq_log_boots"] == ("gauge", [("uptraq_log_boots", 0, None)]), empty
    for timestamp in ("boot", "last_crash", "first_record", "heartbeat"):
        family = "uptraq_%s_timestamp_seconds" % timestamp
        assert empty[family] == ("gauge", []), empty
    assert "uptraq_log_asleep_seconds" not in sample and "uptraq_boot_info" not in sample, sample

    # With boot facts: the running boot slept ten minutes, and its kernel
    # release holds each character the text format escapes.
    kernel = 'k\\1 "q"\nx \u00e9'
    with temporary_directory() as directory:
        write_log(directory, SAMPLE)
        with open(os.path.join(directory, "Uptraq.facts"), "w", encoding="utf-8") as facts:
            facts.write(json.dumps({"boot": running_start, "boot_id": "b-1", "kernel": kernel})
                        + "\n")
            facts.write(json.dumps({"boot": running_start, "asleep": running_start + 60,
                                    "awake": running_start + 660}) + "\n")
        text = run_report(program, faketime, ["--metrics"], directory)
    with_facts = families(text)
    assert with_facts["uptraq_log_asleep_seconds"] == (
        "gauge", [("uptraq_log_asleep_seconds", 600, None)]), with_facts
    info = [family for family in text_string_to_metric_families(text)
            if family.name == "uptraq_boot_info"]
    assert len(info) == 1 and info[0].type == "gauge", info
    assert [(s.labels, s.value) for s in info[0].samples] == [
        ({"kernel": kernel}, 1)], info[0].samples
    print("metrics: %d families parsed" % len(sample))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
