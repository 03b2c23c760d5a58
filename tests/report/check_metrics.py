"""The --metrics output read by the Prometheus client's own text parser:
each family with its type and help, values as the log has them, and an empty
log without a first record."""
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
    with temporary_directory() as directory:
        write_log(directory, SAMPLE)
        sample = families(run_report(program, faketime, ["--metrics"], directory))
    with temporary_directory() as directory:
        empty = families(run_report(program, faketime, ["--metrics"], directory))

    # The running run started 2000-01-10 00:00:00; the clock stands at 12:00:00.
    running = 43200
    expected = {
        "uptraq_boots": ("counter", [("uptraq_boots_total", 4, None)]),
        "uptraq_crashes": ("counter", [("uptraq_crashes_total", 1, None)]),
        "uptraq_shutdowns": ("counter", [("uptraq_shutdowns_total", 2, None)]),
        "uptraq_run_seconds": ("counter",
                               [("uptraq_run_seconds_total", 3600 + 600 + 5400 + running, None)]),
        "uptraq_running_entry_seconds": ("gauge",
                                         [("uptraq_running_entry_seconds", running, None)]),
        "uptraq_first_record_timestamp_seconds": (
            "gauge", [("uptraq_first_record_timestamp_seconds", T + 3600, None)]),
    }
    assert sample == expected, sample

    assert empty["uptraq_boots"] == ("counter", [("uptraq_boots_total", 0, None)]), empty
    assert empty["uptraq_first_record_timestamp_seconds"] == ("gauge", []), empty
    print("metrics: %d families parsed" % len(sample))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
