// The companion page's script: the unit costs as controls, the table sorted
// and copied as data, and tips on the charts' points for the keyboard and
// touch. Each count's long-run cost is linear in the three costs, so the
// page carries the three quantities they price (see page-data) and finds
// the answer again by a dot product. Without the script the page shows the
// scenario's answer, as it was written.
'use strict';

(function () {
  const data = JSON.parse(document.getElementById('page-data').textContent);
  const text = data.text;
  const kNames = ['driver', 'hired', 'penalty'];

  // Figures as the rest of the page writes them: digits grouped by a
  // no-break space, a decimal comma, a true minus sign.
  function Figure(value, decimals) {
    if (!isFinite(value)) return '—';
    const fixed = Math.abs(value).toFixed(decimals).split('.');
    const whole = fixed[0].replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0');
    const sign = value < 0 && Number(fixed.join('.')) !== 0 ? '\u2212' : '';
    return sign + whole + (fixed.length > 1 ? ',' + fixed[1] : '');
  }
  function Amount(value) {
    return Figure(value, Math.abs(value) >= 100 ? 0 : 2);
  }
  function Percent(value) {
    return Figure(value, Math.abs(value) < 1 ? 2 : 1);
  }
  function Fill(pattern, ...args) {
    return pattern.replace(/\{(\d)\}/g, (all, k) => args[Number(k) - 1]);
  }

  // A typed cost, checked as the scenario's keys are: whole roubles within
  // 32 bits. Returns the value, or null with the field marked.
  function ReadCost(field, message) {
    const typed = field.value.trim().replace(/^\u2212/, '-');
    let error = '';
    if (!/^-?\d+$/.test(typed)) {
      error = text.notWhole;
    } else if (Number(typed) < -2147483648 || Number(typed) > 2147483647) {
      error = text.outOfRange;
    }
    message.textContent = error;
    field.setAttribute('aria-invalid', error ? 'true' : 'false');
    return error ? null : Number(typed);
  }

  function CostOf(line, costs) {
    return costs[0] * line[0] + costs[1] * line[1] + costs[2] * line[2];
  }

  // The optimum (the smaller count on a tie) and the practically optimal
  // counts at these costs.
  function Solve(costs) {
    const cost = data.lines.map((line) => CostOf(line, costs));
    let best = 0;
    for (let i = 1; i < cost.length; ++i) {
      if (cost[i] < cost[best]) best = i;
    }
    const limit = cost[best] + Math.abs(cost[best]) * data.tolerance / 100;
    const optimal = cost.map((c) => c <= limit);
    return {cost, best, optimal, optimum: data.lines[best][0], service: Service(cost)};
  }

  // The cheapest count within the service level (the smaller on a tie), or
  // null: found again only where the page has every count, as between two
  // kept counts the share may cross the limit anywhere.
  function Service(cost) {
    if (data.limit === null || !data.all || !(data.orders > 0)) return null;
    let found = null;
    data.lines.forEach((line, i) => {
      const meets = 100 * line[2] / data.orders <= data.limit;
      if (meets && (found === null || cost[i] < cost[found])) found = i;
    });
    return found;
  }

  // The service level's headline and marks at these costs.
  function DrawService(solved) {
    const headline = document.getElementById('service');
    if (!headline || solved.service === null) return;
    const i = solved.service, n = data.lines[i][0], at = solved.cost[solved.best];
    headline.textContent = Figure(n, 0);
    const more = document.getElementById('service-more');
    if (more && at !== 0) {
      more.textContent = '+' + Percent(100 * (solved.cost[i] - at) / Math.abs(at)) + '\u00a0%';
    }
    for (const svg of document.querySelectorAll('svg.cost, svg.split')) {
      const x = ScalesOf(svg).x(n).toFixed(2);
      for (const line of svg.querySelectorAll('line.service')) {
        line.setAttribute('x1', x);
        line.setAttribute('x2', x);
        line.dataset.drivers = n;
      }
      for (const label of svg.querySelectorAll('.service-label')) {
        label.textContent = label.textContent.replace(/[\d\u00a0\u2212]+$/, Figure(n, 0));
        label.setAttribute('x', (Number(x) + 4).toFixed(2));
        label.setAttribute('text-anchor', 'start');
      }
    }
    for (const row of document.querySelectorAll('#summary tbody tr')) {
      row.classList.toggle('service', Number(row.children[0].dataset.n) === n);
    }
  }

  // How far cost k may move, the others held, before another count is the
  // optimum: whole roubles, null for an end no value reaches; and the
  // optimum one rouble past each end.
  function Range(costs, k, solved) {
    const o = data.lines[solved.best];
    let low = -Infinity, high = Infinity;
    data.lines.forEach((line, i) => {
      if (i === solved.best) return;
      const slope = line[k] - o[k];
      const gap = solved.cost[i] - solved.cost[solved.best];
      if (slope === 0) return;
      // The count i takes over where gap + slope x (x - now) crosses zero;
      // a tie goes to the smaller count.
      const cross = costs[k] - gap / slope;
      const tieGoes = line[0] < o[0];
      if (slope > 0) {
        low = Math.max(low, tieGoes ? Math.floor(cross) + 1 : Math.ceil(cross));
      } else {
        high = Math.min(high, tieGoes ? Math.ceil(cross) - 1 : Math.floor(cross));
      }
    });
    const past = (value) => {
      const moved = costs.slice();
      moved[k] = value;
      return Solve(moved).optimum;
    };
    // Ends no planner would price the cost at are left open, as the tool
    // words them: below zero for a positive cost, past 32 bits.
    if (low < -2147483648 || (costs[k] > 0 && low < 0)) low = -Infinity;
    if (high > 2147483647) high = Infinity;
    return {
      low: isFinite(low) ? low : null,
      high: isFinite(high) ? high : null,
      below: isFinite(low) ? past(low - 1) : null,
      above: isFinite(high) ? past(high + 1) : null,
    };
  }

  function Costs() {
    return kNames.map((name) => Number(document.getElementById('cost-' + name).value));
  }

  // The answer box at these costs: the count, how sure, what to watch.
  function DrawAnswer(costs, solved) {
    document.getElementById('answer').textContent = Figure(solved.optimum, 0);
    const sure = document.getElementById('sure');
    const at = solved.cost[solved.best];
    let said = Fill(text.optimumCosts, Amount(at));
    const near = [solved.best + 1, solved.best - 1].filter(
        (i) => i >= 0 && i < data.lines.length);
    const more = near.map((i) => Fill(text.neighbour, Figure(data.lines[i][0], 0),
                                      Figure(solved.cost[i] - at, 0),
                                      at !== 0 ? Percent(100 * (solved.cost[i] - at) /
                                                         Math.abs(at)) : '—'));
    if (more.length) said += ' ' + more.join('; ') + '.';
    // The set keeps its own element, as the page wrote it.
    const [before, after] = Fill(text.optimal, text.tolerance, '\u0000').split('\u0000');
    const set = document.createElement('span');
    set.id = 'optimal-set';
    set.textContent = CountSet(solved);
    sure.replaceChildren(said + ' ' + before, set, after);
    const rows = document.querySelectorAll('#watch tbody tr');
    rows.forEach((row, k) => {
      const r = Range(costs, k, solved);
      const cells = row.querySelectorAll('td');
      cells[0].textContent = Figure(costs[k], 0);
      cells[1].textContent = r.low !== null && r.high !== null ?
          Figure(r.low, 0) + '\u2013' + Figure(r.high, 0) :
          r.low !== null ? Fill(text.from, Figure(r.low, 0)) :
          r.high !== null ? Fill(text.atMost, Figure(r.high, 0)) : text.any;
      cells[2].textContent = r.low !== null ? '\u2212' + Headroom(costs[k] - r.low, costs[k]) :
                                              text.noLimit;
      cells[3].textContent = r.high !== null ? '+' + Headroom(r.high - costs[k], costs[k]) :
                                               text.noLimit;
      cells[4].textContent = r.below !== null ? Figure(r.below, 0) : '—';
      cells[5].textContent = r.above !== null ? Figure(r.above, 0) : '—';
    });
    const caption = document.getElementById('watch-caption');
    if (caption) caption.textContent = Fill(text.watch, Figure(solved.optimum, 0));
  }

  function Headroom(by, now) {
    return Figure(by, 0) + (now !== 0 ? '\u00a0(' + Percent(100 * by / Math.abs(now)) +
                                            '\u00a0%)' : '');
  }

  // The practically optimal counts as runs: "15–17, 19".
  function CountSet(solved) {
    const runs = [];
    data.lines.forEach((line, i) => {
      if (!solved.optimal[i]) return;
      const last = runs[runs.length - 1];
      if (last && last[1] === line[0] - 1 && data.all) {
        last[1] = line[0];
      } else {
        runs.push([line[0], line[0]]);
      }
    });
    return runs.map((r) => r[0] === r[1] ? Figure(r[0], 0) :
                    r[1] === r[0] + 1 ? Figure(r[0], 0) + ', ' + Figure(r[1], 0) :
                    Figure(r[0], 0) + '\u2013' + Figure(r[1], 0)).join(', ');
  }

  // A chart's scales as its data-y and data-x give them: linear, or
  // logarithmic where they end in "log" (the count's then with the plot's
  // length where the slot would be).
  function ScalesOf(svg) {
    const ys = svg.dataset.y.split(' '), xs = svg.dataset.x.split(' ');
    const [bottom, low, high, length] = ys.map(Number);
    const [left, first, slot, last] = xs.map(Number);
    const y = ys[4] === 'log' ?
        (value) => bottom - Math.log(Math.max(value, low) / low) / Math.log(high / low) * length :
        (value) => bottom - (value - low) / (high - low) * length;
    const x = xs[4] === 'log' ?
        (count) => left + slot * Math.log1p(count + 0.5 - first) / Math.log1p(last - first + 1) :
        (count) => left + (count - first + 0.5) * slot;
    return {x, y, first, last};
  }

  // The cost charts' exact line and the answer's marks at these costs.
  function DrawCharts(solved) {
    const byCount = new Map(data.lines.map((line, i) => [line[0], solved.cost[i]]));
    for (const svg of document.querySelectorAll('svg.cost, svg.split')) {
      const {x, y, first, last} = ScalesOf(svg);
      const line = svg.querySelector('polyline.long-run');
      if (line) {
        const points = line.dataset.counts.split(' ').map(Number).filter((n) => byCount.has(n));
        line.setAttribute('points', points.map(
            (n) => x(n).toFixed(2) + ',' + y(byCount.get(n)).toFixed(2)).join(' '));
      }
      const n = solved.optimum;
      for (const mark of svg.querySelectorAll('.answer-line')) {
        mark.setAttribute('x1', x(n).toFixed(2));
        mark.setAttribute('x2', x(n).toFixed(2));
        mark.dataset.drivers = n;
        mark.style.display = n >= first && n <= last ? '' : 'none';
      }
      const label = svg.querySelector('.answer-label');
      if (label) {
        label.textContent = Fill(text.answerLabel, Figure(n, 0));
        label.setAttribute('x', x(n).toFixed(2));
      }
      const ring = svg.querySelector('.answer-mark');
      if (ring && byCount.has(n)) {
        ring.setAttribute('cx', x(n).toFixed(2));
        ring.setAttribute('cy', y(byCount.get(n)).toFixed(2));
        ring.dataset.drivers = n;
      }
    }
  }

  // The sweeps' marks of the costs now set, where they lie inside the
  // sweep; a sweep drawn at other values of the costs it does not sweep
  // hides them, as it no longer shows these costs.
  function DrawSweeps(costs, solved) {
    for (const svg of document.querySelectorAll('svg.sweep')) {
      const [kind, from, step, left, cell, cells] = svg.dataset.across.split(' ').map(Number);
      const at = (costs[kind] - from) / step + 0.5;
      const swept = [kind];
      let y = null, inside = at >= 0 && at <= cells;
      if (svg.dataset.side) {
        const [sideKind, sideFrom, sideStep, bottom, sideCell, sideCells] =
            svg.dataset.side.split(' ').map(Number);
        const sideAt = (costs[sideKind] - sideFrom) / sideStep + 0.5;
        swept.push(sideKind);
        inside = inside && sideAt >= 0 && sideAt <= sideCells;
        y = bottom - sideAt * sideCell;
      } else {
        const [bottom, first, slot] = svg.dataset.counts.split(' ').map(Number);
        y = bottom - (solved.optimum - first + 0.5) * slot;
      }
      const others = costs.every((c, k) => swept.includes(k) || c === data.costs[k]);
      const x = left + at * cell;
      for (const mark of svg.querySelectorAll('.answer-mark, .answer-under, .own-cost')) {
        mark.style.display = inside && others ? '' : 'none';
        if (mark.tagName === 'line') {
          mark.setAttribute('x1', x.toFixed(2));
          mark.setAttribute('x2', x.toFixed(2));
        } else {
          mark.setAttribute('cx', x.toFixed(2));
          mark.setAttribute('cy', y.toFixed(2));
        }
      }
    }
  }

  // The table's exact columns and the answer's row at these costs.
  function DrawTable(solved) {
    const index = new Map(data.lines.map((line, i) => [line[0], i]));
    const at = solved.cost[solved.best];
    for (const row of document.querySelectorAll('#summary tbody tr')) {
      const cells = row.children;
      const n = Number(cells[0].dataset.n);
      const i = index.get(n);
      if (i === undefined) continue;
      const c = solved.cost[i];
      const percent = at !== 0 ? 100 * (c - at) / Math.abs(at) : NaN;
      SetCell(cells[1], Amount(c), c);
      SetCell(cells[2], Amount(c - at), c - at);
      SetCell(cells[3], isFinite(percent) ? '+' + Percent(percent) : '—', percent);
      SetCell(cells[6], solved.optimal[i] ? text.yes : text.no, solved.optimal[i] ? 1 : 0);
      row.classList.toggle('recommended', n === solved.optimum);
    }
  }

  function SetCell(cell, shown, value) {
    cell.textContent = shown;
    cell.dataset.v = isFinite(value) ? String(value) : '';
  }

  function Redraw() {
    const messages = kNames.map((name) => document.getElementById('cost-' + name + '-error'));
    const fields = kNames.map((name) => document.getElementById('cost-' + name));
    const costs = fields.map((field, k) => ReadCost(field, messages[k]));
    if (costs.some((c) => c === null)) return;
    const solved = Solve(costs);
    DrawAnswer(costs, solved);
    DrawCharts(solved);
    DrawSweeps(costs, solved);
    DrawService(solved);
    DrawTable(solved);
    const changed = costs.some((c, k) => c !== data.costs[k]);
    document.getElementById('controls-changed').hidden = !changed;
    document.body.dataset.redrawn = String(Number(document.body.dataset.redrawn || 0) + 1);
  }

  // Each field with its slider, kept in step; the reset puts back the
  // scenario's costs.
  function SetUpControls() {
    document.getElementById('controls-off').hidden = true;
    document.getElementById('controls-on').hidden = false;
    kNames.forEach((name, k) => {
      const field = document.getElementById('cost-' + name);
      const slider = document.getElementById('cost-' + name + '-slider');
      field.addEventListener('input', () => {
        if (/^-?\d+$/.test(field.value.trim())) slider.value = field.value.trim();
        Redraw();
      });
      slider.addEventListener('input', () => {
        field.value = slider.value;
        Redraw();
      });
    });
    document.getElementById('controls-reset').addEventListener('click', () => {
      kNames.forEach((name, k) => {
        document.getElementById('cost-' + name).value = data.costs[k];
        document.getElementById('cost-' + name + '-slider').value = data.costs[k];
      });
      Redraw();
    });
  }

  // The table as data: tab-separated plain numbers, from each cell's value.
  function TableAsRows() {
    const table = document.getElementById('summary');
    const heads = [...table.querySelectorAll('thead th')].map(
        (th) => th.dataset.h || th.textContent.replace(/\u00a0/g, ' '));
    const rows = [...table.querySelectorAll('tbody tr')].map((tr) => [...tr.children].map(
        (cell) => cell.dataset.v !== undefined ? cell.dataset.v : cell.dataset.n));
    return [heads.join('\t').split('\t')].concat(rows.map((r) => r.join('\t').split('\t')));
  }

  function SetUpData() {
    const copy = document.getElementById('copy-table');
    const status = document.getElementById('copy-status');
    copy.hidden = false;
    copy.addEventListener('click', async () => {
      const tsv = TableAsRows().map((r) => r.join('\t')).join('\n') + '\n';
      window.copiedTable = tsv;
      try {
        await navigator.clipboard.writeText(tsv);
        status.textContent = text.copied;
      } catch (e) {
        status.textContent = text.notCopied;
      }
    });
    const csv = document.getElementById('csv-table');
    csv.hidden = false;
    csv.addEventListener('click', () => {
      const quote = (v) => /[",\n]/.test(v) ? '"' + v.replace(/"/g, '""') + '"' : v;
      const body = TableAsRows().map((r) => r.map(quote).join(',')).join('\r\n') + '\r\n';
      csv.href = 'data:text/csv;charset=utf-8,' + encodeURIComponent('\ufeff' + body);
    });
  }

  // Sorting by any column: a button in each head, ascending then
  // descending, by the cells' plain values.
  function SetUpSorting() {
    const table = document.getElementById('summary');
    const body = table.tBodies[0];
    [...table.querySelectorAll('thead th')].forEach((th, k) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'sort';
      button.textContent = th.textContent;
      th.textContent = '';
      th.appendChild(button);
      button.addEventListener('click', () => {
        const up = th.getAttribute('aria-sort') !== 'ascending';
        table.querySelectorAll('thead th').forEach((h) => h.removeAttribute('aria-sort'));
        th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
        const value = (tr) => {
          const cell = tr.children[k];
          const v = cell.dataset.v !== undefined ? cell.dataset.v : cell.dataset.n;
          return v === '' || v === undefined ? NaN : parseFloat(v);
        };
        const rows = [...body.rows];
        rows.sort((a, b) => {
          const va = value(a), vb = value(b);
          if (isNaN(va) || isNaN(vb)) return isNaN(va) - isNaN(vb);
          return up ? va - vb : vb - va;
        });
        rows.forEach((row) => body.appendChild(row));
      });
    });
  }

  // A tip for the point under the finger or the keyboard: the charts take
  // the focus, and the arrow keys walk their points.
  function SetUpTips() {
    const tip = document.createElement('div');
    tip.className = 'tip';
    tip.setAttribute('role', 'status');
    tip.hidden = true;
    document.body.appendChild(tip);
    const show = (point) => {
      const r = point.getBoundingClientRect();
      // A narrow chart's points leave their tips to the wide charts'.
      const own = point.querySelector('title') || document.querySelector(
          'svg.wide circle.count[data-drivers="' + point.dataset.drivers + '"] title');
      if (!own) return;
      tip.textContent = own.textContent;
      tip.hidden = false;
      tip.style.left = Math.max(4, Math.min(window.scrollX + r.left - 40,
                                            window.scrollX + innerWidth - tip.offsetWidth - 4)) + 'px';
      tip.style.top = (window.scrollY + r.bottom + 8) + 'px';
    };
    for (const svg of document.querySelectorAll('svg.cost')) {
      const points = [...svg.querySelectorAll('circle.count')];
      if (!points.length) continue;
      let at = 0;
      svg.setAttribute('tabindex', '0');
      svg.addEventListener('focus', () => show(points[at]));
      svg.addEventListener('blur', () => { tip.hidden = true; });
      svg.addEventListener('keydown', (event) => {
        const step = {ArrowRight: 1, ArrowLeft: -1, End: points.length, Home: -points.length};
        if (!(event.key in step)) return;
        at = Math.max(0, Math.min(points.length - 1, at + step[event.key]));
        show(points[at]);
        event.preventDefault();
      });
      points.forEach((point) => point.addEventListener('pointerdown', () => show(point)));
    }
  }

  if (data.lines.length) {
    SetUpControls();
  }
  SetUpData();
  SetUpSorting();
  SetUpTips();
}());
