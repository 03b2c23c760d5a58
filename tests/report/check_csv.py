"""The CSV report read back by Python's csv module: a header, one row per
chart column with whole numbers and the quantity value / divisor, the
timelines' ISO dates, one row per run with its own columns, and the same
columns as the JSON report of the same log."""
import csv
import io
import json
import sys

from report_sample import SAMPLE, run_report, temporary_directory, write_log

HEADER = ["chart", "column", "caption", "date", "value", "divisor", "quantity", "label",
          "start", "end", "duration_seconds", "end_kind"]
CHARTS = {"hours per day (1 week)": 7, "hours per day (1 year)": 12, "shutdown reasons": 2,
          "minutes per hour (1 day)": 24, "average runtime": 12, "endless day": 10,
          "endless week": 3, "endless month": 1, "crashes per kernel": 1}


def main(program, faketime):
    with temporary_directory() as directory:
        write_log(directory, SAMPLE)
        document = json.loads(run_report(program, faketime, ["--json", "--list"], directory))
        table = list(csv.reader(io.StringIO(run_report(program, faketime, ["--csv", "--list"],
                                                       directory), newline="")))
    assert table[0] == HEADER, table[0]
    assert all(len(row) == len(HEADER) for row in table), "a row of another width"
    rows = [dict(zip(HEADER, row)) for row in table[1:]]

    chart_rows = [row for row in rows if row["chart"] != "runs"]
    counts = {}
    for row in chart_rows:
        assert int(row["column"]) == counts.get(row["chart"], 0), row
        counts[row["chart"]] = int(row["column"]) + 1
        value, divisor, quantity = int(row["value"]), int(row["divisor"]), int(row["quantity"])
        assert divisor >= 1 and quantity == value // divisor, row
        if row["chart"].startswith("endless"):
            assert row["date"] == "-".join(reversed(row["caption"].split("."))), row
        else:
            assert row["date"] == "", row
        assert row["start"] == row["end"] == row["duration_seconds"] == row["end_kind"] == ""
    assert counts == CHARTS, counts
    assert list(counts) == list(CHARTS), "charts out of slot order"
    assert [(row["chart"], row["caption"], int(row["value"]), int(row["divisor"]),
             int(row["quantity"]), row["label"]) for row in chart_rows] \
        == [(chart["title"], column["caption"], column["value"], column["divisor"],
             column["quantity"], column["label"])
            for chart in document["charts"] for column in chart["columns"]], \
        "the CSV and the JSON report disagree"

    log_rows = [row for row in rows if row["chart"] == "runs"]
    assert [(row["start"], row["end"], row["duration_seconds"], row["end_kind"])
            for row in log_rows] == [
        ("2000-01-01T01:00:00+00:00", "2000-01-01T02:00:00+00:00", "3600", "shutdown"),
        ("2000-01-02T00:00:00+00:00", "2000-01-02T00:10:00+00:00", "600", "crash"),
        ("2000-01-04T00:00:00+00:00", "2000-01-04T01:30:00+00:00", "5400", "shutdown"),
        ("2000-01-10T00:00:00+00:00", "", "43200", "running")], log_rows
    assert [row["column"] for row in log_rows] == ["0", "1", "2", "3"], log_rows
    assert all(row["caption"] == row["value"] == row["label"] == "" for row in log_rows)

    by_caption = {(row["chart"], row["caption"]): row for row in chart_rows}
    assert by_caption[("shutdown reasons", "crash")]["quantity"] == "1"
    assert by_caption[("shutdown reasons", "shutdown")]["quantity"] == "2"
    assert by_caption[("endless day", "10.01.2000")]["label"] == "12:00"
    print("csv: %d chart rows, %d log rows" % (len(chart_rows), len(log_rows)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
